// The replay file: what a recording writes reads back the same; a damaged, truncated, future-version or
// hostile file is refused with one line (and never costs memory in proportion to a count it claims);
// the replays folder keeps the 20 newest and the best run of each track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "platform/core/Input.h"
#include "services/ReplayBytes.h"
#include "services/ReplayFile.h"
#include "services/ReplayInput.h"
#include "services/ReplayLibrary.h"
#include "support/AllocationCounter.h"

namespace sb {
namespace {

// A small sound replay: three frames of input (a touch begins, moves, ends), 120 frames in all.
Replay SmallReplay() {
    Replay r;
    // Every test below starts from these values and edits a few fields, so the rest must stay
    // consistent with each other: the run starts at frame 10, inside its 120 frames, and the later
    // counts fit that length.
    r.seed = 42;
    r.localDate = "24/12/2026 23:00:00";
    r.startFiles = {{"prefs.json", "{\"COINS\": 10}\n"}};
    r.trackGuid = "guid-1";
    r.trackName = "One";
    r.trackDigest = 7;
    r.skin = "Default";
    r.offsetMs = -20;
    r.won = true;
    r.score = 300;
    r.runStartFrame = 10;
    r.lastFrame = 120;
    ReplayInputEncoder enc;
    // The encoder, the input state and the tracker live across the whole loop, because each
    // frame's input builds on what the frame before left.
    InputState in;
    PointerTouchTracker finger;
    for (int64_t f = 1; f <= 120; ++f) {
        // Frames 20 and 21 feed a held finger at x 120 and 121, and frame 22 feeds the release at
        // x 122. On other frames nothing is fed, but the encoder is still called so that it sees
        // each frame in turn.
        if (f >= 20 && f <= 22) finger.Feed(in, f < 22, {100.0f + float(f), 400});
        r.inputStream += enc.Note(f, in);
    }
    // Taken after the last Note, since the reader compares this count with the events the stream
    // really holds.
    r.inputEvents = enc.Events();
    // Two state hashes are what a run of 120 frames has to carry; with one fewer the reader
    // refuses the file, as the "hashes missing" case shows.
    r.hashes = {11, 22};
    r.finalHash = 33;
    // The first value of each sample must not go down from one sample to the next: 0, 0.5, 1. The
    // reader refuses a path that steps back.
    r.ghost = {{0, 0, 0}, {0.5f, 1, 0.2f}, {1, 0.5f, 0}};
    return r;
}

// Recomputes the checksum held in the last 8 bytes, without changing the length. A test that edits
// encoded bytes passes them through here, or the reader would stop at the checksum and never reach
// the check being tested.
std::string Sealed(std::string bytes) {
    SealReplayBytes(bytes);
    return bytes;
}

TEST(ReplayFile, WhatIsWrittenReadsBackAndReplaysTheSameInput) {
    const Replay r = SmallReplay();
    const ReplayReadResult read = ReadReplay(EncodeReplay(r));
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& b = *read.replay;
    EXPECT_EQ(b.seed, 42u);
    EXPECT_EQ(b.trackGuid, "guid-1");
    EXPECT_EQ(b.offsetMs, -20);
    EXPECT_TRUE(b.won);
    EXPECT_EQ(b.startFiles.size(), 1u);
    EXPECT_EQ(b.hashes, r.hashes);
    EXPECT_EQ(b.ghost.size(), 3u);
    // Encoding both sides again compares all that the format stores, including the fields not
    // checked one by one above.
    EXPECT_EQ(EncodeReplay(b), EncodeReplay(r));

    // The cursor rebuilds each frame's input as the tracker made it.
    ReplayInputCursor cursor(b.inputStream);
    // Both states are carried from frame to frame without a reset, so a change the cursor missed
    // on one frame would still show on later ones.
    InputState expected, played;
    PointerTouchTracker finger;
    for (int64_t f = 1; f <= 120; ++f) {
        // The same feed as in SmallReplay, frame for frame; if one changes, the other must too.
        if (f >= 20 && f <= 22) finger.Feed(expected, f < 22, {100.0f + float(f), 400});
        cursor.Apply(f, played);
        ASSERT_EQ(played.touchCount, expected.touchCount) << "frame " << f;
        ASSERT_EQ(played.pointerHeld, expected.pointerHeld) << "frame " << f;
        ASSERT_EQ(played.pointerPressedThisFrame, expected.pointerPressedThisFrame) << "frame " << f;
        // The first slot is compared only while a touch exists, as its contents mean nothing
        // otherwise.
        if (played.touchCount > 0) {
            EXPECT_EQ(played.touches[0].phase, expected.touches[0].phase) << "frame " << f;
            EXPECT_EQ(played.touches[0].position, expected.touches[0].position) << "frame " << f;
        }
    }
}

// Compares the stored bits rather than the values: 0 and -0 count as different, and a NaN equals
// an identical NaN. A replayed position has to be exactly the recorded one, not merely close.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A long session's replay is written in pieces no larger than the writer's buffer, whatever the size of
// its input and steps, and the pieces make the file that reads back whole (the checksum taken across
// the pieces is the file's).
TEST(ReplayFile, ALongReplayIsWrittenInBoundedPiecesThatReadBack) {
    struct Case {
        const char* name;
        int64_t frames;  // the pointer moves every frame: an event each
        bool device;     // every frame's step recorded, the steps changing every 7th frame
    };
    const Case cases[] = {
        {"no input", 0, false},
        {"about one buffer of input", 6000, false},
        {"several buffers of input and steps", 60000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r = SmallReplay();
        // With no frames asked for, the small replay keeps its 120 frames and two hashes and loses
        // only its input, which tests an empty stream in an otherwise normal file.
        if (c.frames > 0) {
            r.lastFrame = c.frames;
            r.inputStream.clear();
            ReplayInputEncoder enc;
            InputState in;
            for (int64_t f = 1; f <= c.frames; ++f) {
                // Two neighbouring frames never share a position: frame 999 gives (999, 0), frame
                // 1000 gives (0, 1) and frame 1234 gives (234, 1). An unchanged position might
                // produce no event and leave the stream shorter than the case needs.
                in.pointerPosition = {float(f % 1000), float(f / 1000)};
                r.inputStream += enc.Note(f, in);
            }
            r.inputEvents = enc.Events();
            // The number of hashes follows from the run's length, and the reader checks it, so it
            // has to be rebuilt once lastFrame changes.
            r.hashes.assign(static_cast<size_t>(c.frames / Replay::kHashEvery), 5);
        } else {
            r.inputStream.clear();
            r.inputEvents = 0;
        }
        if (c.device) {
            r.clock = ReplayClock::Device;
            r.frameSeconds = 0;  // the window's recordings have no fixed step
            // The step runs must add up to exactly lastFrame. For 60000 frames that is 8571 runs
            // of 7 and a last one of 3, which is why the length is capped by the frames left. The
            // step alternates between 0.017 and 0.016, starting with 0.017.
            for (int64_t f = 0; f < r.lastFrame; f += 7)
                r.steps.push_back(
                    {uint32_t(std::min<int64_t>(7, r.lastFrame - f)), f % 14 ? 0.016f : 0.017f});
            // One entry per frame, as the device clock requires. The first value cycles through
            // 0.017, 0.018 and 0.016, the second rises steadily because the reader refuses a clock
            // that goes back, and the flag alternates.
            for (int64_t f = 1; f <= r.lastFrame; ++f)
                r.clockFrames.push_back({0.016f + float(f % 3) * 0.001f, float(f) / 60, f % 2 == 0});
        }
        std::string file;
        size_t largest = 0;
        // The sink keeps the size of the largest piece and joins the pieces in the order they
        // arrive; returning true tells the writer to go on.
        ASSERT_TRUE(WriteReplay(r, [&](std::string_view piece) {
            largest = std::max(largest, piece.size());
            file.append(piece);
            return true;
        }));
        EXPECT_LE(largest, ReplayWriter::kBufferBytes);
        const ReplayReadResult read = ReadReplay(file);
        ASSERT_TRUE(read.replay) << read.error;
        EXPECT_EQ(read.replay->inputStream, r.inputStream);
        EXPECT_EQ(read.replay->steps.size(), r.steps.size());
        EXPECT_EQ(read.replay->clockFrames, r.clockFrames);
        EXPECT_EQ(read.replay->hashes.size(), r.hashes.size());
        // The reader also reports where the input begins in the file. The windowed cursor below
        // depends on that offset, so the bytes found there are checked against the stream first.
        EXPECT_EQ(file.compare(read.inputOffset, r.inputStream.size(), r.inputStream), 0);

        // Played from the file's bytes through the cursor's window (in odd-sized reads), every frame's
        // input is the one the whole stream gives.
        ReplayInputCursor whole(r.inputStream);
        ReplayInputCursor pieces(
            [&](uint64_t offset, char* out, size_t n) {
                // Gives back at most 777 bytes even when more are asked for, so the cursor has to
                // accept short reads and events split between two of them. The offset it passes
                // counts from the start of the input, not of the file.
                const size_t k = std::min<size_t>(n, 777);
                std::memcpy(out, file.data() + read.inputOffset + offset, k);
                return k;
            },
            r.inputStream.size());
        InputState a, b;
        // Both cursors are moved through every frame in order, and the first frame that differs
        // ends the test, since all later ones would build on it.
        for (int64_t f = 1; f <= r.lastFrame; ++f) {
            whole.Apply(f, a);
            pieces.Apply(f, b);
            ASSERT_TRUE(SameBits(a.pointerPosition.x, b.pointerPosition.x) &&
                        SameBits(a.pointerPosition.y, b.pointerPosition.y) && a.screenWidth == b.screenWidth)
                << "frame " << f;
        }
    }
    // A sink that refuses a piece fails the write.
    EXPECT_FALSE(WriteReplay(SmallReplay(), [](std::string_view) { return false; }));
}

// Replaces the bytes at the first place `field` is found after the header with `with`.
std::string Patched(std::string bytes, const std::string& find, const std::string& with) {
    // The search begins behind the magic so that the format's mark is never altered. Only the
    // first match is replaced, so `find` has to be long or rare enough to hit the intended field.
    const size_t at = bytes.find(find, Replay::kMagic.size());
    // An empty result marks a pattern that was not found. The callers check for it, as otherwise a
    // case could pass for the wrong reason.
    if (at == std::string::npos) return "";
    // The two strings may differ in length; the version 1 test uses this to cut a field out.
    bytes.replace(at, find.size(), with);
    return bytes;
}

// Builds the number with the format's own writer, so that a search pattern has the same byte order
// as the file.
std::string U32(uint32_t v) {
    std::string s;
    replaybytes::PutU32(s, v);
    return s;
}

TEST(ReplayFile, DamagedTruncatedFutureAndHostileFilesAreRefusedWithOneLine) {
    const Replay good = SmallReplay();
    const std::string bytes = EncodeReplay(good);
    // Encodes after the edit, so the file carries a correct checksum and only the checks on its
    // contents can refuse it.
    auto withReplay = [](std::function<void(Replay&)> edit) {
        Replay r = SmallReplay();
        edit(r);
        return EncodeReplay(r);
    };
    // Hostile input streams: built by hand, then sealed so only the checks inside can refuse them.
    auto stream = [](std::initializer_list<uint8_t> raw) { return std::string(raw.begin(), raw.end()); };
    // Two integers and four floats, 24 bytes in all, make up the body that the hand-built events
    // below share.
    std::string screen;
    replaybytes::PutI32(screen, 1080);
    replaybytes::PutI32(screen, 1920);
    for (int i = 0; i < 4; ++i)
        replaybytes::PutF32(screen, 0);
    // The length is given because later events of this form contain a zero byte, where a plain C
    // string would end. The leading 1 is the event's frame.
    const std::string screenEvent = std::string("\x01\x10", 2) + screen;

    struct Case {
        const char* name;
        std::string file;
        const char* says;
    };
    // `says` is a part of the message that belongs to one particular check, so a file refused for
    // some other reason fails its case.
    const std::vector<Case> cases = {
        {"empty", "", "not a replay"},
        {"another file", "{\"COINS\": 10}", "not a replay"},
        {"the header only", bytes.substr(0, 12), "truncated"},
        {"cut in half", bytes.substr(0, bytes.size() / 2), "checksum"},
        {"one byte flipped",
         [&] {
             std::string b = bytes;
             // XOR with a value other than zero always changes the byte. The length stays the same
             // and the file is not sealed again, which leaves the checksum to notice.
             b[b.size() / 2] ^= 0x5a;
             return b;
         }(),
         "checksum"},
        {"a future version", Sealed(Patched(bytes, U32(Replay::kVersion), U32(Replay::kVersion + 1))),
         "newer version"},
        {"version 0", Sealed(Patched(bytes, U32(Replay::kVersion), U32(0))), "version 0"},
        {"bytes after its end",
         Sealed(bytes.substr(0, bytes.size() - 8) + "junk" + bytes.substr(bytes.size() - 8)),
         "after its end"},
        {"a huge event count", withReplay([](Replay& r) { r.inputEvents = 0x7fffffff; }),
         "claims 2147483647 input events"},
        {"more events claimed than held", withReplay([](Replay& r) { r.inputEvents += 1; }),
         "events it claims"},
        {"events out of order", withReplay([&](Replay& r) {
             // The first event is at frame 1 and the second at 0, so the frames do not move
             // forward. The count of 2 set below is true, which keeps the count check from
             // refusing the file first.
             r.inputStream = screenEvent + std::string("\x00\x10", 2) + screen;
             r.inputEvents = 2;
         }),
         "out of order"},
        {"an event past the end", withReplay([&](Replay& r) {
             // The frame is stored in groups of seven bits, lowest first, with the top bit meaning
             // that more follow: 0x80 gives 0 and 0x02 gives 2 * 128, so 256.
             r.inputStream = std::string("\x80\x02\x10", 3) + screen;  // frame 256 of 120
             r.inputEvents = 1;
         }),
         "past the run's end"},
        {"a touch count beyond ten", withReplay([&](Replay& r) {
             r.inputStream = stream({1, 1, 200});
             r.inputEvents = 1;
         }),
         "damaged"},
        {"a run ending at frame 0", withReplay([](Replay& r) {
             // The start frame and the hashes are cleared along with the length so that they fit a
             // run of no frames; a start at frame 10 would be an error of its own.
             r.lastFrame = 0;
             r.runStartFrame = 0;
             r.hashes.clear();
         }),
         "frame 0"},
        {"a run longer than four hours", withReplay([](Replay& r) { r.lastFrame = Replay::kMaxFrames + 1; }),
         "ending at frame"},
        {"a run starting past its end", withReplay([](Replay& r) { r.runStartFrame = 500; }), "past its end"},
        {"hashes missing", withReplay([](Replay& r) { r.hashes.pop_back(); }), "state hashes"},
        {"a huge hash count",
         Sealed(Patched(bytes, U32(2) + std::string(reinterpret_cast<const char*>("\x0b\0\0\0\0\0\0\0"), 8),
                        U32(0xffffffffu) + std::string("\x0b\0\0\0\0\0\0\0", 8))),
         "state hashes"},
        {"a huge ghost count",
         Sealed(Patched(bytes, U32(3) + std::string(4, '\0') + std::string(4, '\0'),
                        U32(0x40000000u) + std::string(8, '\0'))),
         "ghost samples"},
        {"ghost samples out of order", withReplay([](Replay& r) {
             // The second sample goes back from 1 to 0.5. Messages count samples from 1, hence
             // "ghost sample 2".
             r.ghost = {{1, 0, 0}, {0.5f, 0, 0}};
         }),
         "ghost sample 2"},
        {"a starting file of another name", withReplay([](Replay& r) {
             r.startFiles = {{"../../.bashrc", "x"}};
         }),
         "starting file named"},
        {"device steps short of the run", withReplay([](Replay& r) {
             r.clock = ReplayClock::Device;
             // One run of 100 frames leaves the last 20 of the 120 without a step.
             r.steps = {{100, 1.0f / 60}};
         }),
         "frame steps for 100"},
        {"device steps past the run", withReplay([](Replay& r) {
             r.clock = ReplayClock::Device;
             // The largest count 32 bits can hold, in a single run: it must be refused as too
             // long, neither expanded frame by frame nor wrapped to a small total.
             r.steps = {{0xffffffffu, 1.0f / 60}};
         }),
         "past the run's end"},
        {"device clock frames short of the run", withReplay([](Replay& r) {
             r.clock = ReplayClock::Device;
             // The steps cover all 120 frames here, so that the 100 clock frames are the only
             // thing short.
             r.steps = {{120, 1.0f / 60}};
             r.clockFrames.assign(100, {1.0f / 60, 0, true});
         }),
         "clock frames for 100 of its 120"},
        {"clock frames on the virtual clock", withReplay([](Replay& r) {
             r.clockFrames.assign(120, {1.0f / 60, 0, false});
         }),
         "clock frames for 120"},
        {"a clock frame going backwards", withReplay([](Replay& r) {
             r.clock = ReplayClock::Device;
             r.steps = {{120, 1.0f / 60}};
             r.clockFrames.assign(120, {1.0f / 60, 0, true});
             // Index 4 is frame 5, as frames count from 1. The frame before has 0, so -0.01 is a
             // step back.
             r.clockFrames[4].runSeconds = -0.01f;
         }),
         "the clock of frame 5"},
        {"a clock frame not a number", withReplay([](Replay& r) {
             r.clock = ReplayClock::Device;
             r.steps = {{120, 1.0f / 60}};
             r.clockFrames.assign(120, {1.0f / 60, 0, true});
             // Every ordered comparison with NaN is false, so a test for "smaller than the last"
             // would let it through; it needs a check of its own.
             r.clockFrames[0].musicSeconds = NAN;
         }),
         "the clock of frame 1"},
        {"a huge clock frame count",
         [] {
             // Four hours claimed, and one frame held.
             Replay r = SmallReplay();
             r.clock = ReplayClock::Device;
             // The run's length and its steps claim the same four hours as the patched count. The
             // count therefore agrees with the rest of the file, and what gives it away is that
             // the bytes for those frames are not there.
             r.lastFrame = Replay::kMaxFrames;
             r.steps = {{uint32_t(Replay::kMaxFrames), 1.0f / 60}};
             // An unusual value, so that the count of 1 followed by these bytes is found at the
             // clock frames and not somewhere else.
             r.clockFrames = {{0.0123f, 0, false}};
             std::string frame;
             replaybytes::PutF32(frame, 0.0123f);
             return Sealed(
                 Patched(EncodeReplay(r), U32(1) + frame, U32(uint32_t(Replay::kMaxFrames)) + frame));
         }(),
         "clock frames"},
        {"no track", withReplay([](Replay& r) { r.trackGuid.clear(); }), "no track"},
        {"a virtual clock without its step", withReplay([](Replay& r) { r.frameSeconds = 0; }),
         "frame step of 0"},
        {"an offset of a second", withReplay([](Replay& r) { r.sessionOffsetMs = 1000; }),
         "offset beyond 300 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case named "empty" may have no bytes. In any other, an empty file means that a
        // patch did not find its field.
        ASSERT_FALSE(c.file.empty() && std::string(c.name) != "empty") << "the case could not be made";
        // Made after the case's file is built, so that it measures the reading alone.
        test::AllocationCounter allocations;
        const ReplayReadResult read = ReadReplay(c.file);
        // A count such as 0x40000000 would need gigabytes if space were reserved before the bytes
        // were known to exist; 64 KiB leaves room for the small replay itself and its message.
        EXPECT_LT(allocations.Bytes(), 64u * 1024) << "allocated for a claimed count";
        ASSERT_FALSE(read.replay);
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
}

// Files written before the run's clock was kept (version 1: no clock frames after the steps) still read,
// whole and for their ghost, on either clock.
TEST(ReplayFile, AVersionOneFileReadsWithoutClockFrames) {
    const auto dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "replay-version-1";
    // Starts from an empty folder, so files left by an earlier run cannot affect the result. Each
    // test that writes to disk has a folder of its own.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "the window's clock" : "the virtual clock");
        Replay r = SmallReplay();
        if (device) {
            r.clock = ReplayClock::Device;
            r.frameSeconds = 0;
            r.steps = {{120, 1.0f / 60}};
        }
        // Version 1 wrote the input's count right after the step runs.
        std::string steps;
        for (const Replay::StepRun& run : r.steps)
            EncodeStepRun(run, steps);
        const std::string v2 = EncodeReplay(r);
        // The step count and its runs stand in front of the zero to be removed, because four zero
        // bytes alone could match in many places.
        const std::string before = U32(uint32_t(r.steps.size())) + steps;
        // The inner patch drops the zero count of clock frames, the outer one sets the version to
        // 1, and sealing comes last so that the checksum covers both changes.
        const std::string v1 = Sealed(Patched(Patched(v2, before + U32(0) + U32(uint32_t(r.inputEvents)),
                                                      before + U32(uint32_t(r.inputEvents))),
                                              U32(Replay::kVersion), U32(1)));
        // One 32-bit count is gone, so the file is 4 bytes shorter. This also fails if either
        // patch found nothing, since the result would then be empty.
        ASSERT_EQ(v1.size() + 4, v2.size());
        const ReplayReadResult read = ReadReplay(v1);
        ASSERT_TRUE(read.replay) << read.error;
        EXPECT_TRUE(read.replay->clockFrames.empty());
        EXPECT_EQ(read.replay->steps.size(), r.steps.size());
        EXPECT_EQ(read.replay->inputStream, r.inputStream);
        EXPECT_EQ(EncodeReplay(*read.replay), v2) << "written again, it is the same replay in version 2";
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before it is read below. Truncating removes what the previous round wrote.
        std::ofstream(dir / "old.sbreplay", std::ios::binary | std::ios::trunc) << v1;
        std::string error;
        const std::optional<Replay> ghost = ReadReplayGhost(dir / "old.sbreplay", error);
        ASSERT_TRUE(ghost) << error;
        EXPECT_EQ(ghost->ghost.size(), r.ghost.size());
    }
}

TEST(ReplayFile, AFileTooLargeOrNotAFileIsRefusedUnread) {
    const auto dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "replay-file";
    std::filesystem::remove_all(dir);
    // A folder with a replay's extension: the name alone must not be enough to have it opened as a
    // file.
    std::filesystem::create_directories(dir / "folder.sbreplay");
    EXPECT_NE(ReadReplayFile(dir / "folder.sbreplay").error.find("not a file"), std::string::npos);
    EXPECT_NE(ReadReplayFile(dir / "missing.sbreplay").error.find("no such file"), std::string::npos);
    {
        std::ofstream big(dir / "big.sbreplay", std::ios::binary);
        // Seeks beyond the limit and writes a single byte, which gives a file of kMaxFileBytes + 2
        // bytes without writing the ones between. The block closes it before it is read.
        big.seekp(static_cast<std::streamoff>(Replay::kMaxFileBytes) + 1);
        big.put('x');
    }
    test::AllocationCounter allocations;
    EXPECT_NE(ReadReplayFile(dir / "big.sbreplay").error.find("too large"), std::string::npos);
    // The limit must be checked against the file's size; loading the file to measure it would go
    // far over this bound.
    EXPECT_LT(allocations.Bytes(), 64u * 1024);
}

// The ghost of a replay is read in pieces: a long file costs its path and a buffer, not its size; a
// damaged or hostile file gives no ghost and one line.
TEST(ReplayFile, TheGhostIsReadInPiecesAndADamagedFileGivesNone) {
    const auto dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "replay-ghost";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Replay long_ = SmallReplay();
    long_.lastFrame = 60000;
    long_.inputStream.clear();
    ReplayInputEncoder enc;
    InputState in;
    for (int64_t f = 1; f <= long_.lastFrame; ++f) {
        in.pointerPosition = {float(f % 1000), float(f / 1000)};
        long_.inputStream += enc.Note(f, in);
    }
    long_.inputEvents = enc.Events();
    // 60000 frames need 1000 hashes, in the same proportion as two for 120.
    long_.hashes.assign(1000, 9);
    const std::string good = EncodeReplay(long_);
    // The allocation bound below is half the file's size, which proves nothing unless the file is
    // much larger than the buffer it is read through.
    ASSERT_GT(good.size(), 4 * ReplayWriter::kBufferBytes);
    std::ofstream(dir / "good.sbreplay", std::ios::binary) << good;
    {
        std::string error;
        test::AllocationCounter allocations;
        const std::optional<Replay> ghost = ReadReplayGhost(dir / "good.sbreplay", error);
        ASSERT_TRUE(ghost) << error;
        EXPECT_LT(allocations.Bytes(), good.size() / 2) << "read whole";
        EXPECT_EQ(ghost->trackGuid, "guid-1");
        EXPECT_TRUE(ghost->won);
        EXPECT_EQ(ghost->score, 300);
        ASSERT_EQ(ghost->ghost.size(), long_.ghost.size());
        // The middle sample is compared because its values differ from those of its neighbours, so
        // a path read from a shifted place would show.
        EXPECT_EQ(ghost->ghost[1].x, long_.ghost[1].x);
    }
    auto withReplay = [](std::function<void(Replay&)> edit) {
        Replay r = SmallReplay();
        edit(r);
        return EncodeReplay(r);
    };
    const std::string small = EncodeReplay(SmallReplay());
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    };
    // Much the same damage as for the whole reader, but the messages differ: this one walks the
    // file up to the ghost, so a length or count that runs off the end is reported as ending
    // "before its ghost".
    const std::vector<Case> cases = {
        {"cut short", small.substr(0, small.size() - 30), "checksum"},
        {"one byte flipped",
         [&] {
             std::string b = small;
             b[b.size() / 3] ^= 0x11;
             return b;
         }(),
         "checksum"},
        {"not a replay", Sealed(std::string(64, 'x')), "not a replay"},
        {"a huge ghost count",
         Sealed(Patched(small, U32(3) + std::string(4, '\0') + std::string(4, '\0'),
                        U32(0x40000000u) + std::string(8, '\0'))),
         "before its ghost"},
        {"ghost samples out of order", withReplay([](Replay& r) {
             r.ghost = {{1, 0, 0}, {0.5f, 0, 0}};
         }),
         "ghost sample 2"},
        {"bytes after its end",
         Sealed(small.substr(0, small.size() - 8) + "junk" + small.substr(small.size() - 8)), "does not end"},
        {"a huge input length",
         Sealed(Patched(small, U32(uint32_t(SmallReplay().inputStream.size())), U32(0x7fffffffu))),
         "before its ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty()) << "the case could not be made";
        // All cases share one file name, so each must replace the last one's bytes completely.
        std::ofstream(dir / "bad.sbreplay", std::ios::binary | std::ios::trunc) << c.file;
        std::string error;
        EXPECT_FALSE(ReadReplayGhost(dir / "bad.sbreplay", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The replays folder after saving runs of two tracks: the 20 newest stay, and so does each track's best.
TEST(ReplayLibrary, KeepsTheTwentyNewestAndTheBestRunOfEachTrack) {
    const auto data = std::filesystem::path(SKYBEAT_TEST_TMP) / "replay-library";
    std::filesystem::remove_all(data);
    ReplayLibrary library(data);
    // The folder is made by hand because notes.txt has to be there before the first save clears
    // out old runs.
    std::filesystem::create_directories(library.Folder());
    std::ofstream(library.Folder() / "notes.txt") << "mine";  // not a replay: left alone

    auto save = [&](const std::string& guid, bool won, int32_t score) {
        Replay r = SmallReplay();
        r.trackGuid = guid;
        r.won = won;
        r.score = score;
        std::string error;
        // An empty path means the save failed, with the reason in `error`. The file name returned
        // carries the run's number, counted from 1.
        const auto path = library.Save(r, error);
        EXPECT_FALSE(path.empty()) << error;
        return path.filename().string();
    };
    // Run 2 has the same result as this one, and on a tie the earlier run stays the best; that is
    // why run 2 is gone at the end.
    const std::string bestA = save("A", true, 900);   // run 1: A's best for good
    save("A", true, 900);                             // run 2: as good, but later
    const std::string bestB = save("B", false, 500);  // run 3: B's best until a won run of B
    for (int i = 0; i < 25; ++i)
        save(i % 2 ? "A" : "B", i % 2 == 1, 100 + i);  // runs 4..28: all worse
    std::set<std::string> kept;
    for (const auto& e : library.List())
        kept.insert(e.path.filename().string());
    // Of 28 runs the 20 newest are 9 to 28. Run 1, the best of A, and run 3, the best of B, are
    // kept besides, which makes 22.
    EXPECT_EQ(kept.size(), 22u);
    EXPECT_TRUE(kept.count(bestA));
    EXPECT_TRUE(kept.count(bestB));
    EXPECT_FALSE(kept.count("run-2.sbreplay"));
    EXPECT_TRUE(kept.count("run-28.sbreplay"));
    // Run 9 is the oldest of the 20 newest and run 8 the first beyond them, so these two checks
    // fix the exact edge.
    EXPECT_TRUE(kept.count("run-9.sbreplay"));
    EXPECT_FALSE(kept.count("run-8.sbreplay"));
    EXPECT_TRUE(std::filesystem::exists(library.Folder() / "notes.txt"));
    ASSERT_TRUE(library.BestOf("A"));
    EXPECT_EQ(library.BestOf("A")->score, 900);

    // A won run of B beats its lost one, which then goes (it is not among the 20 newest).
    save("B", true, 1);
    // The new run is number 29. Winning counts before score, so its 1 point beats the lost run
    // with 500. The newest are now 10 to 29, and only run 1 is kept besides: 21 in all.
    kept.clear();
    for (const auto& e : library.List())
        kept.insert(e.path.filename().string());
    EXPECT_FALSE(kept.count(bestB));
    EXPECT_TRUE(library.BestOf("B")->won);
    EXPECT_FALSE(kept.count("run-9.sbreplay"));
    EXPECT_EQ(kept.size(), 21u);
}

// A save cut short never leaves a file that passes for a replay: a write that fails part-way leaves
// nothing, and the temporary file a crash left (never listed) goes with the next save.
TEST(ReplayLibrary, ASaveCutShortLeavesNoReplayBehind) {
    const auto data = std::filesystem::path(SKYBEAT_TEST_TMP) / "replay-library-cut";
    std::filesystem::remove_all(data);
    ReplayLibrary library(data);
    std::string error;
    // This form of Save takes a function that writes the replay to a sink and returns whether it
    // finished. Half the bytes are handed over before it reports failure, so something has already
    // been written when the save is given up.
    const auto failed = library.Save(
        [](const ReplayWriter::Sink& out) {
            std::string bytes = EncodeReplay(SmallReplay());
            out(std::string_view(bytes).substr(0, bytes.size() / 2));
            return false;  // the rest could not be made (the journal could not be read)
        },
        error);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(error.empty());
    // The folder was not made by the test, so the save created it, and neither a replay nor a
    // temporary file may remain in it.
    EXPECT_TRUE(std::filesystem::is_empty(library.Folder()));

    const std::string good = EncodeReplay(SmallReplay());
    // The final name with a suffix added, as a save would leave it if the program stopped before
    // renaming the file.
    const auto crashed = library.Folder() / "run-1.sbreplay.tmp-Ab3dE9";
    std::ofstream(crashed, std::ios::binary) << good.substr(0, good.size() / 2);
    EXPECT_TRUE(library.List().empty());
    const auto saved = library.Save(SmallReplay(), error);
    ASSERT_FALSE(saved.empty()) << error;
    // Neither the failed save nor the leftover temporary file uses up a number, so the first
    // replay that is completed is still run 1.
    EXPECT_EQ(saved.filename(), "run-1.sbreplay");
    EXPECT_FALSE(std::filesystem::exists(crashed));
    std::ifstream in(saved, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, good);
    // Only the owner may read and write the finished file. The mask leaves out bits beyond the
    // ordinary permissions before comparing.
    EXPECT_EQ(std::filesystem::status(saved).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(library.Folder()))
        names.insert(e.path().filename().string());
    // Comparing the whole set of names catches an extra file of any name, not only the temporary
    // one checked above.
    EXPECT_EQ(names, std::set<std::string>{"run-1.sbreplay"});
}

}  // namespace
}  // namespace sb
