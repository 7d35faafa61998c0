/*
 * Turns a recorded run into a flat byte format and reads it back at three depths. Writing goes
 * through ReplayWriter, whose calls must come in file order: Head, Steps, Clock, ClockBytes,
 * Input, InputBytes, Tail; small pieces gather in one buffer, which is hashed and handed to the
 * sink as it fills, and the hash closes the file. ReadReplay takes the whole file in memory and
 * checks each section before accepting it. ReadReplayGhost streams the file twice, once for the
 * checksum and once to pick out the ghost, while ReadReplaySummary looks at the first bytes alone.
 * The field order is repeated in Head and in the readers, so a change to one must be made in the
 * others.
 */
#include "services/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "gameplay/LevelDataset.h"
#include "platform/audio/MusicClock.h"
#include "services/ReplayBytes.h"
#include "services/ReplayInput.h"

namespace sb {
namespace {

using namespace replaybytes;

constexpr size_t kChecksumBytes = 8;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;

// Passing the previous result as `h` continues a hash, so hashing "ab" and then "c" equals hashing
// "abc"; the writer and ReadReplayGhost rely on this to work piece by piece. The cast to unsigned
// char keeps bytes above 0x7f from being sign-extended into the high bits.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnvOffset) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

ReplayReadResult Refuse(std::string line) {
    return {std::nullopt, std::move(line)};
}

// The summary after the version: track, outcome, score. Returns the outcome's flags.
uint8_t ReadSummary(Reader& r, Replay& out) {
    out.trackGuid = std::string(r.String(Replay::kMaxTextBytes));
    out.trackName = std::string(r.String(Replay::kMaxTextBytes));
    // Bit 1 is won and bit 2 is continued, so a continued win is 3. The raw byte is returned so
    // that callers can refuse values above 3, after checking that the reader is still Ok.
    const uint8_t flags = r.U8();
    out.won = flags & 1u;
    out.continued = flags & 2u;
    out.score = r.I32();
    return flags;
}

}  // namespace

// The list is also a rule for reading: ReadReplay refuses any other name and uses the list's size
// as the most files a replay may hold. Taking a name out makes replays that carry it unreadable.
const std::vector<std::string_view>& Replay::StartFileNames() {
    static const std::vector<std::string_view> names = {"prefs.json", "remote_config.json",
                                                        "remote_config.seen.json"};
    return names;
}

// The running checksum starts from the same value as a plain Fnv1a call, so that it ends equal to
// the hash ReadReplay takes over the whole body at once.
ReplayWriter::ReplayWriter(Sink out) : out_(std::move(out)), checksum_(kFnvOffset) {
    buffer_.reserve(kBufferBytes + 64);
}

// Hashes the buffered bytes, then sends them. A sink failure sticks: later pieces are no longer
// sent, but the buffer is still emptied so that it stays bounded, and Tail reports the failure.
void ReplayWriter::Spill() {
    if (buffer_.empty()) return;
    checksum_ = Fnv1a(buffer_, checksum_);
    if (ok_ && !out_(buffer_)) ok_ = false;
    buffer_.clear();
}

// Cuts the input to the room left, so the buffer never passes kBufferBytes. With 10 bytes of room
// and 25 given, 10 fill the buffer and spill it, and the other 15 start the next one. Spilling as
// soon as it is full leaves room for at least one byte on each pass, so the loop ends.
void ReplayWriter::Raw(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), kBufferBytes - buffer_.size());
        buffer_.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if (buffer_.size() >= kBufferBytes) Spill();
    }
}

// `stepRuns` is given apart from r.steps, so a caller can stream runs it does not hold in the
// Replay. Exactly that many encoded runs must follow through Steps, or the readers will take the
// next section from the wrong place.
void ReplayWriter::Head(const Replay& r, uint32_t stepRuns) {
    std::string field(Replay::kMagic);
    PutU32(field, Replay::kVersion);
    // The summary first, so the replays folder can sort its files by reading their first bytes.
    PutString(field, r.trackGuid);
    PutString(field, r.trackName);
    PutU8(field, static_cast<uint8_t>((r.won ? 1u : 0u) | (r.continued ? 2u : 0u)));
    PutI32(field, r.score);
    PutU64(field, r.seed);
    PutString(field, r.localDate);
    PutU32(field, static_cast<uint32_t>(r.startFiles.size()));
    Raw(field);
    for (const Replay::StartFile& f : r.startFiles) {
        field.clear();
        PutString(field, f.name);
        // Length and bytes together have the same layout as PutString, and ReadReplay reads them
        // with String; the contents go straight to Raw without first being copied into `field`.
        PutU32(field, static_cast<uint32_t>(f.bytes.size()));
        Raw(field);
        Raw(f.bytes);
    }
    field.clear();
    PutU64(field, r.trackDigest);
    PutString(field, r.skin);
    PutI32(field, r.offsetMs);
    PutI32(field, r.sessionOffsetMs);
    PutU8(field, static_cast<uint8_t>(r.clock));
    PutU8(field, static_cast<uint8_t>(r.ads));
    PutU8(field, r.desktopAdverts ? 1 : 0);
    PutF64(field, r.frameSeconds);
    PutU32(field, static_cast<uint32_t>(r.runStartFrame));
    PutU32(field, static_cast<uint32_t>(r.lastFrame));
    PutU32(field, stepRuns);
    Raw(field);
}

// The runs may arrive in pieces of any size, since only their total length counts: 8 bytes for
// each run promised in Head.
void ReplayWriter::Steps(std::string_view encodedRuns) {
    Raw(encodedRuns);
}

// Must be called even with zero frames, because the readers expect this count between the step
// runs and the input in every version that has clock frames.
void ReplayWriter::Clock(uint32_t frames) {
    std::string field;
    PutU32(field, frames);
    Raw(field);
}

void ReplayWriter::ClockBytes(std::string_view encodedFrames) {
    Raw(encodedFrames);
}

// `streamBytes` doubles as the length prefix of the string ReadReplay reads next, so InputBytes
// must add up to exactly that many bytes.
void ReplayWriter::Input(int32_t events, uint32_t streamBytes) {
    std::string field;
    PutU32(field, static_cast<uint32_t>(events));
    PutU32(field, streamBytes);
    Raw(field);
}

void ReplayWriter::InputBytes(std::string_view stream) {
    Raw(stream);
}

// Ends the file, so nothing may be written after it. The result is false if the sink refused any
// piece since the writer was made, not just one of these.
bool ReplayWriter::Tail(const Replay& r) {
    std::string field;
    PutU32(field, static_cast<uint32_t>(r.hashes.size()));
    Raw(field);
    for (uint64_t h : r.hashes) {
        field.clear();
        PutU64(field, h);
        Raw(field);
    }
    field.clear();
    PutU64(field, r.finalHash);
    PutU32(field, static_cast<uint32_t>(r.ghost.size()));
    Raw(field);
    for (const GhostSample& g : r.ghost) {
        field.clear();
        PutF32(field, g.musicSeconds);
        PutF32(field, g.x);
        PutF32(field, g.y);
        Raw(field);
    }
    // What is still buffered must enter the hash before the sum is taken. The sum then goes
    // directly to the sink, since going through Raw would hash it too.
    Spill();
    std::string sum;
    PutU64(sum, checksum_);
    if (ok_ && !out_(sum)) ok_ = false;
    return ok_;
}

// A run is 4 + 4 = 8 bytes, the size by which the readers bound and skip the runs.
void EncodeStepRun(const Replay::StepRun& run, std::string& out) {
    PutU32(out, run.frames);
    PutF32(out, run.seconds);
}

// A frame is 4 + 4 + 1 = 9 bytes. Replay::kClockFrameBytes has to agree, as ReadReplay bounds the
// count with it and ReadReplayGhost skips by it.
void EncodeClockFrame(const MusicClockFrame& frame, std::string& out) {
    PutF32(out, frame.runSeconds);
    PutF32(out, frame.musicSeconds);
    PutU8(out, frame.threadedDevice ? 1 : 0);
}

// The counts come from the same containers that are then written out, so the promised and the
// actual lengths agree. One string is reused for the small encodings to avoid an allocation per
// element.
bool WriteReplay(const Replay& r, const ReplayWriter::Sink& out) {
    ReplayWriter writer(out);
    writer.Head(r, static_cast<uint32_t>(r.steps.size()));
    std::string run;
    for (const Replay::StepRun& s : r.steps) {
        run.clear();
        EncodeStepRun(s, run);
        writer.Steps(run);
    }
    writer.Clock(static_cast<uint32_t>(r.clockFrames.size()));
    for (const MusicClockFrame& f : r.clockFrames) {
        run.clear();
        EncodeClockFrame(f, run);
        writer.ClockBytes(run);
    }
    writer.Input(r.inputEvents, static_cast<uint32_t>(r.inputStream.size()));
    writer.InputBytes(r.inputStream);
    return writer.Tail(r);
}

// The result of WriteReplay can be ignored here because this sink never refuses a piece.
std::string EncodeReplay(const Replay& r) {
    std::string out;
    WriteReplay(r, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

// Replaces the last 8 bytes with a fresh checksum of what precedes them, so bytes changed in place
// pass the checksum test again. The input must already end in a checksum, or 8 bytes of content
// are lost; anything shorter than 8 bytes is left alone.
void SealReplayBytes(std::string& bytes) {
    if (bytes.size() < kChecksumBytes) return;
    bytes.resize(bytes.size() - kChecksumBytes);
    PutU64(bytes, Fnv1a(bytes));
}

// The version is judged before the checksum, so a file from a newer version is reported as such
// and not as damage. A matching checksum shows only that the bytes are unchanged, so each field is
// still checked for range below.
ReplayReadResult ReadReplay(std::string_view bytes) {
    const size_t header = Replay::kMagic.size() + 4;
    if (bytes.size() < Replay::kMagic.size() || bytes.substr(0, Replay::kMagic.size()) != Replay::kMagic)
        return Refuse("not a replay (no replay header)");
    if (bytes.size() < header + kChecksumBytes) return Refuse("truncated (it ends inside its header)");
    Reader head(bytes.substr(Replay::kMagic.size(), 4));
    const uint32_t version = head.U32();
    if (version > Replay::kVersion)
        return Refuse("made by a newer version of the game (replay version " + std::to_string(version) +
                      ", this one reads " + std::to_string(Replay::kVersion) + ")");
    if (version == 0) return Refuse("damaged (replay version 0)");
    if (bytes.size() > Replay::kMaxFileBytes) return Refuse("too large to be a replay");
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    Reader tail(bytes.substr(body.size()));
    if (tail.U64() != Fnv1a(body)) return Refuse("damaged or truncated (its checksum does not match)");

    // The view leaves out the checksum, so no field can run on into it, and AtEnd later means that
    // the body was used up exactly.
    Reader r(body.substr(header));
    Replay out;
    auto cut = [](const char* where) {
        return Refuse(std::string("truncated or damaged (in its ") + where + ")");
    };
    const uint8_t flags = ReadSummary(r, out);
    if (!r.Ok()) return cut("summary");
    if (out.trackGuid.empty()) return Refuse("damaged (no track)");
    if (flags > 3) return Refuse("damaged (unknown run flags)");
    out.seed = r.U64();
    out.localDate = std::string(r.String(Replay::kMaxTextBytes));
    const uint32_t files = r.U32();
    if (!r.Ok()) return cut("header");
    // Names must be known and may not repeat, so a valid file cannot have more starting files than
    // there are known names.
    if (files > Replay::StartFileNames().size())
        return Refuse("damaged (it claims " + std::to_string(files) + " starting files)");
    for (uint32_t i = 0; i < files; ++i) {
        Replay::StartFile f;
        f.name = std::string(r.String(Replay::kMaxTextBytes));
        f.bytes = std::string(r.String(Replay::kMaxStartFileBytes));
        if (!r.Ok()) return cut("starting files");
        const auto& names = Replay::StartFileNames();
        if (std::find(names.begin(), names.end(), f.name) == names.end())
            return Refuse("damaged (a starting file named \"" + f.name.substr(0, 40) + "\")");
        for (const auto& seen : out.startFiles)
            if (seen.name == f.name) return Refuse("damaged (the starting file " + f.name + " twice)");
        out.startFiles.push_back(std::move(f));
    }
    out.trackDigest = r.U64();
    out.skin = std::string(r.String(Replay::kMaxTextBytes));
    out.offsetMs = r.I32();
    out.sessionOffsetMs = r.I32();
    const uint8_t clock = r.U8();
    const uint8_t ads = r.U8();
    const uint8_t desktopAdverts = r.U8();
    out.frameSeconds = r.F64();
    const uint32_t runStart = r.U32();
    const uint32_t lastFrame = r.U32();
    // Failed reads return zero, which could pass for real values in the range checks below, so the
    // whole group is checked first.
    if (!r.Ok()) return cut("run");
    constexpr int32_t kMaxOffset = MusicClock::kMaxOffsetMilliseconds;
    if (out.offsetMs < -kMaxOffset || out.offsetMs > kMaxOffset || out.sessionOffsetMs < -kMaxOffset ||
        out.sessionOffsetMs > kMaxOffset)
        return Refuse("damaged (an output offset beyond " + std::to_string(kMaxOffset) + " ms)");
    // The range is tested before the cast, so an undefined value never becomes a ReplayClock. A
    // kind added after Device needs this bound raised; the same goes for AdsMode::None below.
    if (clock > static_cast<uint8_t>(ReplayClock::Device)) return Refuse("damaged (unknown clock)");
    out.clock = static_cast<ReplayClock>(clock);
    if (ads > static_cast<uint8_t>(AdsMode::None)) return Refuse("damaged (unknown advert mode)");
    out.ads = static_cast<AdsMode>(ads);
    if (desktopAdverts > 1) return Refuse("damaged (unknown advert timing)");
    out.desktopAdverts = desktopAdverts == 1;
    // The fixed step is the virtual clock's; a window recording takes every frame's step and stores 0.
    const bool stepWanted = out.clock == ReplayClock::Virtual;
    // Written as "not in range" because a NaN fails every comparison and would slip through a test
    // for "below 0 or above 1".
    if (stepWanted ? !(out.frameSeconds > 0 && out.frameSeconds <= 1)
                   : !(out.frameSeconds >= 0 && out.frameSeconds <= 1))
        return Refuse("damaged (a frame step of " + std::to_string(out.frameSeconds) + " s)");
    if (lastFrame < 1 || lastFrame > Replay::kMaxFrames)
        return Refuse("damaged (a run ending at frame " + std::to_string(lastFrame) + ")");
    if (runStart < 1 || runStart > lastFrame)
        return Refuse("damaged (the run starts at frame " + std::to_string(runStart) + ", past its end)");
    out.runStartFrame = runStart;
    out.lastFrame = lastFrame;

    const uint32_t runs = r.U32();
    // A count is held against the bytes left before anything is read for it: with 80 bytes left,
    // at most 10 runs of 8 bytes fit.
    if (!r.Ok() || runs > r.Remaining() / 8)
        return Refuse("damaged (it claims " + std::to_string(runs) + " runs of frame steps)");
    int64_t stepped = 0;
    for (uint32_t i = 0; i < runs; ++i) {
        const uint32_t n = r.U32();
        const float step = r.F32();
        // Compares with the frames still uncovered: after 90 of 100 frames, a run of 11 is
        // refused. Empty runs are refused too, and the negated range also catches a NaN step.
        if (n == 0 || n > out.lastFrame - stepped || !(step >= 0 && step <= 1))
            return Refuse("damaged (frame steps past the run's end or out of range)");
        stepped += n;
        out.steps.push_back({n, step});
    }
    // The device clock needs a step for each frame up to the last, with none over; the virtual
    // clock has its one fixed step and may have no runs.
    if (out.clock == ReplayClock::Device ? stepped != out.lastFrame : runs != 0)
        return Refuse("damaged (frame steps for " + std::to_string(stepped) + " of its " +
                      std::to_string(out.lastFrame) + " frames)");

    if (version >= Replay::kFirstVersionWithClockFrames) {
        const uint32_t frames = r.U32();
        if (!r.Ok()) return cut("clock frames");
        // A window recording has its clock for every frame, or none (one read from a version 1 file
        // and written again); the virtual clock needs none.
        const uint64_t wanted = out.clock == ReplayClock::Device ? static_cast<uint64_t>(out.lastFrame) : 0;
        if (frames != wanted && frames != 0)
            return Refuse("damaged (clock frames for " + std::to_string(frames) + " of its " +
                          std::to_string(out.lastFrame) + " frames)");
        if (frames > r.Remaining() / Replay::kClockFrameBytes) return cut("clock frames");
        out.clockFrames.reserve(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            MusicClockFrame f;
            f.runSeconds = r.F32();
            f.musicSeconds = r.F32();
            const uint8_t flags = r.U8();
            // Music time may be negative and needs only to be finite, while the run time has both
            // a lower and an upper bound.
            if (!(f.runSeconds >= 0 && f.runSeconds <= Replay::kMaxClockFrameSeconds) ||
                !std::isfinite(f.musicSeconds) || flags > 1)
                return Refuse("damaged (the clock of frame " + std::to_string(i + 1) + " out of range)");
            f.threadedDevice = flags == 1;
            out.clockFrames.push_back(f);
        }
    }

    out.inputEvents = r.I32();
    const std::string_view stream = r.String(Replay::kMaxFileBytes);
    if (!r.Ok()) return cut("input");
    // An event takes at least two bytes, so a 10-byte stream can hold at most 5.
    if (out.inputEvents < 0 || static_cast<uint64_t>(out.inputEvents) > stream.size() / 2)
        return Refuse("damaged (it claims " + std::to_string(static_cast<uint32_t>(out.inputEvents)) +
                      " input events in " + std::to_string(stream.size()) + " bytes)");
    if (std::string problem = ReplayInputCursor::Check(stream, out.inputEvents, out.lastFrame);
        !problem.empty())
        return Refuse("damaged (" + problem + ")");
    out.inputStream = std::string(stream);
    // `stream` is still a view into `bytes`, so the difference is the stream's offset in the whole
    // file, header included. The copy in out.inputStream could not give it.
    const uint64_t inputOffset = static_cast<uint64_t>(stream.data() - bytes.data());

    const uint32_t hashes = r.U32();
    if (!r.Ok()) return cut("state hashes");
    // One hash per full interval, with the division rounding down: at an interval of 60, 150
    // frames would need 2. The state at the end has its own finalHash.
    if (hashes != static_cast<uint64_t>(out.lastFrame / Replay::kHashEvery))
        return Refuse("damaged (" + std::to_string(hashes) + " state hashes for " +
                      std::to_string(out.lastFrame) + " frames)");
    if (hashes > r.Remaining() / 8) return cut("state hashes");
    for (uint32_t i = 0; i < hashes; ++i)
        out.hashes.push_back(r.U64());
    out.finalHash = r.U64();
    const uint32_t ghost = r.U32();
    if (!r.Ok()) return cut("state hashes");
    if (ghost > r.Remaining() / 12)
        return Refuse("damaged (it claims " + std::to_string(ghost) + " ghost samples)");
    // Starting at minus infinity lets the first sample have any finite time. Later ones may repeat
    // a time but not go back.
    float lastMusic = -INFINITY;
    for (uint32_t i = 0; i < ghost; ++i) {
        // The braces matter: they guarantee that the three reads happen from left to right, which
        // function-call arguments would not.
        GhostSample g{r.F32(), r.F32(), r.F32()};
        if (!std::isfinite(g.musicSeconds) || !std::isfinite(g.x) || !std::isfinite(g.y) ||
            g.musicSeconds < lastMusic)
            return Refuse("damaged (ghost sample " + std::to_string(i + 1) +
                          " out of order or not a number)");
        lastMusic = g.musicSeconds;
        out.ghost.push_back(g);
    }
    if (!r.Ok()) return cut("ghost");
    if (!r.AtEnd()) return Refuse("damaged (bytes after its end)");
    return {std::move(out), {}, inputOffset};
}

// Reads just enough for the longest possible summary: magic, 4 bytes of version, two texts with
// their 4-byte lengths, then 1 byte of flags and 4 of score. A shorter file is fine if its summary
// fits. The checksum is not tested, so a result does not mean that the rest of the file is intact.
std::optional<Replay> ReadReplaySummary(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(Replay::kMagic.size() + 4 + 2 * (4 + Replay::kMaxTextBytes) + 5, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    const size_t header = Replay::kMagic.size() + 4;
    if (bytes.size() < header || std::string_view(bytes).substr(0, Replay::kMagic.size()) != Replay::kMagic)
        return std::nullopt;
    Reader head(std::string_view(bytes).substr(Replay::kMagic.size(), 4));
    const uint32_t version = head.U32();
    if (version == 0 || version > Replay::kVersion) return std::nullopt;
    Reader r(std::string_view(bytes).substr(header));
    Replay out;
    const uint8_t flags = ReadSummary(r, out);
    if (!r.Ok() || flags > 3 || out.trackGuid.empty()) return std::nullopt;
    return out;
}

namespace {

// Reads a file forward through a fixed buffer, or skips ahead; a read past the end marks it failed.
class PieceReader {
public:
    explicit PieceReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
        buffer_.resize(ReplayWriter::kBufferBytes);
    }
    bool Open() const { return in_.is_open(); }
    bool Ok() const { return ok_; }
    uint64_t Position() const { return position_; }

    // Fills `out` with the next `n` bytes (or as many as are left, marking it failed).
    void Read(char* out, size_t n) {
        while (n > 0 && ok_) {
            // Running out of file marks the reader failed and leaves the rest of `out` as it was,
            // so callers check Ok before using what they asked for.
            if (at_ == size_ && !Refill()) return;
            const size_t k = std::min(n, size_ - at_);
            std::memcpy(out, buffer_.data() + at_, k);
            at_ += k;
            position_ += k;
            out += k;
            n -= k;
        }
    }
    // Within the buffer this only moves the index. Beyond it the buffer is dropped and the file
    // sought by position_, because the stream itself already stands at the buffer's end. With 100
    // bytes buffered, a skip of 250 lands 250 past the logical position, not 250 past the buffer.
    void Skip(uint64_t n) {
        const uint64_t buffered = size_ - at_;
        if (n <= buffered) {
            at_ += static_cast<size_t>(n);
            position_ += n;
            return;
        }
        position_ += n;
        at_ = size_ = 0;
        // A short read near the end of the file leaves the stream in a failed state, in which
        // seekg would do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(position_));
        // Seeking past the end need not fail here; it shows at the next read, or when the caller
        // compares Position with the body's size.
        if (!in_) ok_ = false;
    }
    uint64_t Bytes(size_t n) {  // up to 8 bytes, little-endian
        unsigned char b[8] = {};
        Read(reinterpret_cast<char*>(b), n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(b[i]) << (8 * i);
        return ok_ ? v : 0;
    }
    uint8_t U8() { return static_cast<uint8_t>(Bytes(1)); }
    uint32_t U32() { return static_cast<uint32_t>(Bytes(4)); }
    uint64_t U64() { return Bytes(8); }
    float F32() {
        const uint32_t bits = U32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string String(size_t maxBytes) {
        const uint32_t n = U32();
        // The length is checked before the string is made, so a damaged length cannot ask for a
        // huge allocation.
        if (!ok_ || n > maxBytes) {
            ok_ = false;
            return {};
        }
        std::string s(n, '\0');
        Read(s.data(), n);
        return ok_ ? s : std::string();
    }

private:
    // Overwrites the whole buffer, so it may be called only once the buffered bytes are used up. A
    // short read is normal at the end of the file; only an empty one is a failure.
    bool Refill() {
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        size_ = static_cast<size_t>(in_.gcount());
        at_ = 0;
        if (size_ == 0) ok_ = false;
        return size_ > 0;
    }

    std::ifstream in_;
    std::vector<char> buffer_;
    size_t at_ = 0, size_ = 0;
    uint64_t position_ = 0;
    bool ok_ = true;
};

}  // namespace

// Loads the ghost and the run's main facts without holding the file in memory. Starting files,
// step runs, clock frames, input and state hashes are skipped and stay empty in the result, so it
// is not enough to play the run back. `error` is empty on success.
std::optional<Replay> ReadReplayGhost(const std::filesystem::path& path, std::string& error) {
    error.clear();
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The lower bound also keeps the subtraction of the checksum's size below from wrapping round.
    if (ec || size > Replay::kMaxFileBytes || size < Replay::kMagic.size() + 4 + kChecksumBytes) {
        error = ec ? "cannot be read (" + ec.message() + ")" : "not a replay (its size)";
        return std::nullopt;
    }
    const uint64_t body = size - kChecksumBytes;
    {
        PieceReader all(path);
        if (!all.Open()) {
            error = "cannot be read";
            return std::nullopt;
        }
        std::vector<char> piece(ReplayWriter::kBufferBytes);
        uint64_t h = kFnvOffset;
        for (uint64_t at = 0; at < body && all.Ok();) {
            // The last piece is cut at the body's end, which leaves the reader exactly at the
            // stored checksum.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), body - at));
            all.Read(piece.data(), n);
            h = Fnv1a(std::string_view(piece.data(), n), h);
            at += n;
        }
        const uint64_t stored = all.U64();
        if (!all.Ok() || stored != h) {
            error = "damaged or truncated (its checksum does not match)";
            return std::nullopt;
        }
    }
    // The second pass needs a new reader from the first byte; the first one went out of scope with
    // its file and buffer.
    PieceReader r(path);
    std::string magic(Replay::kMagic.size(), '\0');
    r.Read(magic.data(), magic.size());
    const uint32_t version = r.U32();
    if (!r.Ok() || magic != Replay::kMagic || version == 0 || version > Replay::kVersion) {
        error = "not a replay of this version";
        return std::nullopt;
    }
    Replay out;
    out.trackGuid = r.String(Replay::kMaxTextBytes);
    out.trackName = r.String(Replay::kMaxTextBytes);
    const uint8_t flags = r.U8();
    out.won = flags & 1u;
    out.continued = flags & 2u;
    out.score = static_cast<int32_t>(r.U32());
    out.seed = r.U64();
    out.localDate = r.String(Replay::kMaxTextBytes);
    const uint32_t files = r.U32();
    if (!r.Ok() || flags > 3 || out.trackGuid.empty() || files > Replay::StartFileNames().size()) {
        error = "damaged (in its summary)";
        return std::nullopt;
    }
    for (uint32_t i = 0; i < files && r.Ok(); ++i) {
        r.Skip(r.U32());  // the name
        const uint32_t bytes = r.U32();
        if (bytes > Replay::kMaxStartFileBytes) break;
        r.Skip(bytes);
    }
    out.trackDigest = r.U64();
    out.skin = r.String(Replay::kMaxTextBytes);
    out.offsetMs = static_cast<int32_t>(r.U32());
    out.sessionOffsetMs = static_cast<int32_t>(r.U32());
    out.clock = static_cast<ReplayClock>(r.U8());
    r.Skip(2 + 8);  // the adverts' mode and timing, the fixed step
    out.runStartFrame = r.U32();
    out.lastFrame = r.U32();
    // Widened to 64 bits before multiplying: 536870912 runs times 8 is 2 to the 32nd, which would
    // wrap to 0 in 32 bits and skip nothing.
    r.Skip(uint64_t(r.U32()) * 8);  // the step runs
    if (version >= Replay::kFirstVersionWithClockFrames)
        r.Skip(uint64_t(r.U32()) * Replay::kClockFrameBytes);  // the clock frames
    out.inputEvents = static_cast<int32_t>(r.U32());
    r.Skip(r.U32());                // the input stream
    r.Skip(uint64_t(r.U32()) * 8);  // the state hashes
    out.finalHash = r.U64();
    const uint32_t ghost = r.U32();
    // The position is tested first because a skip can pass the body's end, and the subtraction
    // would then wrap. With 120 bytes of body left, at most 10 samples of 12 bytes are accepted,
    // which also bounds the reserve below.
    if (!r.Ok() || r.Position() > body || ghost > (body - r.Position()) / 12) {
        error = "damaged (before its ghost)";
        return std::nullopt;
    }
    float lastMusic = -INFINITY;
    out.ghost.reserve(ghost);
    for (uint32_t i = 0; i < ghost; ++i) {
        GhostSample g;
        g.musicSeconds = r.F32();
        g.x = r.F32();
        g.y = r.F32();
        if (!std::isfinite(g.musicSeconds) || !std::isfinite(g.x) || !std::isfinite(g.y) ||
            g.musicSeconds < lastMusic) {
            error = "damaged (ghost sample " + std::to_string(i + 1) + " out of order or not a number)";
            return std::nullopt;
        }
        lastMusic = g.musicSeconds;
        out.ghost.push_back(g);
    }
    // The ghost is the last section, so any distance from the body's end means that a length or
    // count before it was wrong.
    if (!r.Ok() || r.Position() != body) {
        error = "damaged (its ghost does not end the file)";
        return std::nullopt;
    }
    return out;
}

// Tells a missing path, a non-file and an oversized file apart before anything is allocated. The
// whole file is passed on, so the input offset in the result is also an offset in the file.
ReplayReadResult ReadReplayFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Refuse("cannot be read (no such file)");
    if (!std::filesystem::is_regular_file(status)) return Refuse("is not a file");
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Refuse("cannot be read (" + ec.message() + ")");
    if (size > Replay::kMaxFileBytes)
        return Refuse("too large to be a replay (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse("cannot be read");
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // If fewer bytes arrive than the size promised, the string is cut to what was read, and
    // ReadReplay judges that instead of a tail of zeros.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return ReadReplay(bytes);
}

// Hashes the track's JSON text, so the digest also changes when ToJson writes the same track
// differently, and digests stored in earlier replays then no longer match.
uint64_t TrackDigest(const LevelDataset& track) {
    return Fnv1a(track.ToJson().dump());
}

}  // namespace sb
