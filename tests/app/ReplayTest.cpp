// Replays of whole runs: a scripted run with misses, a wing rescue and the lose screen's paid continue is
// recorded as it is played, played back through the program (--replay, headless) to the same state
// hash; played under another seed it diverges and names the frame. A track whose data changed since the
// recording is refused. The headless autoplay records its runs too, and the player's data folder is not
// touched by a playback.
#include <gtest/gtest.h>

#include "support/TestScratch.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "app/AutoplayBot.h"
#include "app/AutoplayDriver.h"
#include "app/EngineServices.h"
#include "app/Program.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayRecorderJournal.h"
#include "content/GameContent.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostBall.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/audio/MusicClock.h"
#include "platform/audio/SimulatedSoundCard.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/ui/UiSystem.h"
#include "services/AudioOffsetSetting.h"
#include "services/ReplayFile.h"
#include "services/ReplayLibrary.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/LoseScreen.h"

namespace sb {
namespace {

std::filesystem::path FreshReplayData(const std::string& name) {
    return test::FreshFolder("replay", name);
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Played {
    int code = -1;
    std::string out;
    std::vector<std::string> errors;
};

Played PlayBack(const std::filesystem::path& file, const std::filesystem::path& data,
                std::optional<uint64_t> seed = std::nullopt) {
    CommandLine options;
    options.headless = true;
    options.replayFile = file.string();
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;
    if (seed) {
        options.seed = *seed;
        options.seedGiven = true;
    }
    Played p;
    LogCapture log;
    ::testing::internal::CaptureStdout();
    p.code = RunProgram(options);
    p.out = ::testing::internal::GetCapturedStdout();
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) p.errors.push_back(line.text);
    return p;
}

// The run of the wing-and-continue scenario, recorded: the finger rests until the lose screen shows
// (the ball misses the first platform off the centre line, a wing rescues it, it misses again), then
// the bot takes the paid continue and steers to the finish. Returns the replay saved.
// `stallFrame`: that frame takes `stallSeconds` (the window stalled). `soundCard`: the music plays on a
// card with its own thread and crystal (3 % fast, woken late as on a loaded machine), which times the run.
std::filesystem::path RecordScriptedRun(const std::filesystem::path& data,
                                        ReplayClock clock = ReplayClock::Virtual, int stallFrame = 0,
                                        double stallSeconds = 0, bool soundCard = false) {
    World world;  // seed 1
    auto& frames = dynamic_cast<VirtualClock&>(world.Clock());
    world.Input().SetScreen(1080, 1920);
    test::SimulatedSoundCard* card = nullptr;
    if (soundCard) {
        auto owned = std::make_unique<test::SimulatedSoundCard>(frames, 0.03, 512, 7, true);
        card = owned.get();
        InstallEngineServices(world, std::move(owned));
    } else {
        InstallEngineServices(world, nullptr);
    }
    // The faces the program reads (text measures decide where some screen parts sit, and those places
    // are part of the state hash the playback compares).
    UiSystem::Of(world).Fonts().SetFontsFolder(std::filesystem::path(SKYBEAT_TEST_ASSETS) / "fonts");
    InstallLocalSdk(world, {data, AdSimulatorOptions::Headless()});
    // As the program records: the window's clock has no fixed step (it stores 0).
    ReplayRecorder recorder(
        {data, 1, clock, clock == ReplayClock::Device ? 0.0 : 1.0 / 60.0, AdsMode::Ok, false});
    RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, AssetWorker::Mode::Inline});
    AudioOffsetSetting::Apply(world, std::nullopt);
    recorder.Attach(world);
    AutoplayBot bot(AutoplaySkill::Perfect, 1);
    bool sawLose = false;
    std::optional<AutoplayRun> run;
    for (int i = 0; i < 60 * 60 * 4 && !run; ++i) {
        bot.BeforeFrame(world);
        UiScreenManager* screens = UiScreenManager::Instance(world);
        sawLose = sawLose || (screens && screens->IsScreenActive(LoseScreen::kKey));
        if (!sawLose && GameManager::Instance() && bot.Taps() > 0 && world.Input().touchCount > 0 &&
            world.Input().touches[0].phase != TouchPhase::Began)
            world.Input().touches[0].phase = TouchPhase::Stationary;  // the finger rests: no steering
        frames.Advance(i + 1 == stallFrame ? stallSeconds : 1.0 / 60.0);
        if (card) card->RunUntil(frames.Now());
        world.Step();
        run = bot.AfterFrame(world);
    }
    world.StepFrames(1);  // the frame after the run's end saves it
    recorder.Finish();
    EXPECT_TRUE(run && run->won && run->continued && run->missed >= 2) << "the scenario changed";
    EXPECT_EQ(recorder.Saved(), 1);
    return recorder.LastSaved();
}

TEST(Replay, AScriptedRunWithMissesAndAPaidContinuePlaysBackToTheSameHashAndAnotherSeedDiverges) {
    const auto data = FreshReplayData("scripted");
    const std::filesystem::path file = RecordScriptedRun(data);
    ASSERT_FALSE(file.empty());
    const ReplayReadResult read = ReadReplayFile(file);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_TRUE(read.replay->won);
    EXPECT_TRUE(read.replay->continued);
    EXPECT_FALSE(read.replay->ghost.empty());
    EXPECT_EQ(FileBytes(file), EncodeReplay(*read.replay)) << "the recorder writes the file's one format";
    const auto prefsBefore = std::filesystem::last_write_time(data / "prefs.json");

    const Played same = PlayBack(file, data);
    EXPECT_EQ(same.code, 0) << same.out;
    EXPECT_NE(same.out.find("match the recording"), std::string::npos) << same.out;
    EXPECT_TRUE(same.errors.empty()) << same.errors.front();

    const Played other = PlayBack(file, data, 2);
    EXPECT_EQ(other.code, 1) << other.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        other.out, m,
        std::regex(
            "diverged from the recording at frame (\\d+) \\(the state hashes agreed up to frame (\\d+)\\)")))
        << other.out;
    const int64_t at = std::stoll(m[1]), agreed = std::stoll(m[2]);
    EXPECT_EQ(at % Replay::kHashEvery, 0);
    EXPECT_LT(agreed, at);
    EXPECT_LE(at, read.replay->lastFrame);
    EXPECT_NE(other.out.find("seed 2 instead of the recorded 1"), std::string::npos) << other.out;

    // The player's folder is as the recording left it: the playback ran on a scratch folder.
    EXPECT_EQ(std::filesystem::last_write_time(data / "prefs.json"), prefsBefore);
    EXPECT_EQ(ReplayLibrary(data).List().size(), 1u);
}

// A recording on the window's clock keeps every frame's step; played back on those steps (here they
// were the virtual clock's, so nothing else differs) it ends in the recorded state too. A stall of the
// window (longer than the world's longest step) is kept whole: the real time passed plays back too.
TEST(Replay, ARecordingWithEveryFramesStepPlaysBackOnThoseSteps) {
    const auto data = FreshReplayData("steps");
    const std::filesystem::path file = RecordScriptedRun(data, ReplayClock::Device, 30, 0.6);
    const ReplayReadResult read = ReadReplayFile(file);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->clock, ReplayClock::Device);
    EXPECT_FALSE(read.replay->steps.empty());
    double recorded = 0;
    for (const Replay::StepRun& run : read.replay->steps)
        recorded += run.frames * double(run.seconds);
    EXPECT_NEAR(recorded, double(read.replay->lastFrame - 1) / 60.0 + 0.6, 1e-3);
    EXPECT_EQ(FileBytes(file), EncodeReplay(*read.replay)) << "the recorder writes the file's one format";
    const Played back = PlayBack(file, data);
    EXPECT_EQ(back.code, 0) << back.out;
}

// A window run timed by a sound card's thread: the run's clock moves with the card, not the frames,
// so a playback (silent, on no card) takes the recorded clock frame by frame and ends in the recorded
// state. Without them (as a file of version 1 carries none) it diverges and says why.
TEST(Replay, ARunTimedByASoundCardPlaysBackOnTheRecordedClock) {
    const auto data = FreshReplayData("card");
    const std::filesystem::path file = RecordScriptedRun(data, ReplayClock::Device, 0, 0, true);
    ReplayReadResult read = ReadReplayFile(file);
    ASSERT_TRUE(read.replay) << read.error;
    ASSERT_EQ(read.replay->clockFrames.size(), static_cast<size_t>(read.replay->lastFrame));
    int timedByCard = 0;
    for (const MusicClockFrame& f : read.replay->clockFrames)
        timedByCard += f.threadedDevice && std::fabs(f.runSeconds - 1.0f / 60) > 1e-5f;
    EXPECT_GT(timedByCard, 600) << "the card did not time the run";
    EXPECT_EQ(FileBytes(file), EncodeReplay(*read.replay)) << "the recorder writes the file's one format";
    const Played back = PlayBack(file, data);
    EXPECT_EQ(back.code, 0) << back.out;
    EXPECT_NE(back.out.find("match the recording"), std::string::npos) << back.out;

    Replay unclocked = *read.replay;
    unclocked.clockFrames.clear();
    const auto old = data / "unclocked.sbreplay";
    std::ofstream(old, std::ios::binary) << EncodeReplay(unclocked);
    const Played diverged = PlayBack(old, data);
    EXPECT_EQ(diverged.code, 1) << diverged.out;
    EXPECT_NE(diverged.out.find("did not keep the sound card's timing"), std::string::npos) << diverged.out;
}

TEST(Replay, AReplayOfATrackWhoseDataChangedIsRefusedAndADamagedOneIsRefusedWithOneLine) {
    const auto data = FreshReplayData("changed");
    const std::filesystem::path file = RecordScriptedRun(data);
    ReplayReadResult read = ReadReplayFile(file);
    ASSERT_TRUE(read.replay);
    Replay edited = *read.replay;
    edited.trackDigest ^= 1;  // as if the track had been edited after the recording
    const auto changed = data / "changed.sbreplay";
    std::ofstream(changed, std::ios::binary) << EncodeReplay(edited);
    const Played refused = PlayBack(changed, data);
    EXPECT_EQ(refused.code, 1);
    ASSERT_EQ(refused.errors.size(), 1u) << refused.out;
    EXPECT_NE(refused.errors[0].find("changed since this replay was recorded"), std::string::npos)
        << refused.errors[0];

    const auto cut = data / "cut.sbreplay";
    std::string bytes = EncodeReplay(*read.replay);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 100);
    const Played damaged = PlayBack(cut, data);
    EXPECT_EQ(damaged.code, 1);
    ASSERT_EQ(damaged.errors.size(), 1u);
    EXPECT_NE(damaged.errors[0].find("cut.sbreplay: damaged or truncated"), std::string::npos)
        << damaged.errors[0];
}

// The sixth run's replay carries the session from its start, the lucky boxes after the fifth win
// included: their order comes from the world's seeded generator, so it replays the same.
TEST(Replay, ALaterRunOfASessionReplaysWithEveryRunBeforeIt) {
    const auto data = FreshReplayData("session");
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.runs = 6;
    options.seed = 1;
    options.seedGiven = true;
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunProgram(options), 0);
    ::testing::internal::GetCapturedStdout();
    const auto replays = ReplayLibrary(data).List();
    ASSERT_EQ(replays.size(), 6u);
    const Played back = PlayBack(replays.back().path, data);
    EXPECT_EQ(back.code, 0) << back.out;
}

// With --audio-offset for the session: the playback starts with the same offset.
TEST(Replay, TheHeadlessAutoplayRecordsEachRunAndItsReplayMatches) {
    const auto data = FreshReplayData("autoplay");
    CommandLine options;
    options.audioOffsetMs = 120;
    options.headless = true;
    options.autoplay = true;
    options.autoplayHuman = true;
    options.seed = 3;
    options.seedGiven = true;
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunProgram(options), 0);
    ::testing::internal::GetCapturedStdout();
    const auto replays = ReplayLibrary(data).List();
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(ReadReplayFile(replays[0].path).replay->sessionOffsetMs, 120);
    const Played back = PlayBack(replays[0].path, data);
    EXPECT_EQ(back.code, 0) << back.out;
    EXPECT_NE(back.out.find("match the recording"), std::string::npos) << back.out;
}

// The recorder's journal hands back exactly what was appended, in pieces no larger than its buffer,
// also when appends go on after a copy and when the appends straddle the buffer's end; its scratch
// file has no name in the folder from the moment it is open.
TEST(ReplayRecorderJournal, CopiesBackWhatWasAppendedAcrossItsBuffer) {
    const auto folder = FreshReplayData("journal");
    std::filesystem::create_directories(folder);
    const size_t B = ReplayRecorderJournal::kBufferBytes;
    struct Case {
        const char* name;
        std::vector<size_t> appends;  // sizes, a copy of everything after each
    };
    const Case cases[] = {
        {"small appends", {1, 7, 300}},
        {"up to the buffer's end exactly", {B - 8, 8, 1}},
        {"straddling the buffer", {B - 3, 10, 2 * B + 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayRecorderJournal journal;
        ASSERT_TRUE(journal.Open(folder)) << journal.Error();
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        std::string expected;
        for (size_t n : c.appends) {
            std::string bytes(n, '\0');
            for (size_t i = 0; i < n; ++i)
                bytes[i] = static_cast<char>((expected.size() + i) * 131 % 251);
            journal.Append(bytes);
            expected += bytes;
            ASSERT_EQ(journal.Size(), expected.size());
            std::string copied;
            ASSERT_TRUE(journal.CopyPrefix(journal.Size(), [&](std::string_view piece) {
                EXPECT_LE(piece.size(), B);
                copied.append(piece);
                return true;
            }));
            ASSERT_EQ(copied, expected);
        }
        std::string half;
        ASSERT_TRUE(journal.CopyPrefix(expected.size() / 2, [&](std::string_view piece) {
            half.append(piece);
            return true;
        }));
        EXPECT_EQ(half, expected.substr(0, expected.size() / 2));
        EXPECT_FALSE(journal.CopyPrefix(expected.size() + 1, [](std::string_view) { return true; }));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(GhostBall, PlacesTheGhostAlongThePathAndNowhereOutsideIt) {
    const std::vector<GhostSample> path = {{1, 0, 0}, {2, 1, 0.5f}, {4, -1, 0}};
    Vector2 at;
    EXPECT_FALSE(GhostBall::PlaceAt(path, 0.5f, at));
    EXPECT_FALSE(GhostBall::PlaceAt(path, 4.5f, at));
    EXPECT_FALSE(GhostBall::PlaceAt({}, 1, at));
    ASSERT_TRUE(GhostBall::PlaceAt(path, 1.5f, at));
    EXPECT_FLOAT_EQ(at.x, 0.5f);
    EXPECT_FLOAT_EQ(at.y, 0.25f);
    ASSERT_TRUE(GhostBall::PlaceAt(path, 3, at));
    EXPECT_FLOAT_EQ(at.x, 0);
    ASSERT_TRUE(GhostBall::PlaceAt(path, 4, at));
    EXPECT_FLOAT_EQ(at.x, -1);
}

// After a recorded run of a track, the bot plays the same track again with the ghost switched on or
// off: on, the ghost shows during the run at the recorded ball's place; either way the state hash is
// the same frame for frame.
TEST(GhostBall, TheBestRunsGhostShowsWhenSwitchedOnAndLeavesTheStateHashAlone) {
    const auto data = FreshReplayData("ghost");
    const std::filesystem::path file = RecordScriptedRun(data);
    const ReplayReadResult best = ReadReplayFile(file);
    ASSERT_TRUE(best.replay);
    struct Seen {
        uint64_t hash = 0;
        int shownFrames = 0;
        float worstGap = 0;  // between the ghost and the recorded path, where it shows
    };
    auto play = [&](bool ghostOn) {
        const auto copy = FreshReplayData(ghostOn ? "ghost-on" : "ghost-off");
        std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
        World world(std::make_unique<VirtualClock>(), 5);
        world.Input().SetScreen(1080, 1920);
        InstallEngineServices(world, nullptr);
        InstallLocalSdk(world, {copy, AdSimulatorOptions::Headless()});
        RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, copy, AssetWorker::Mode::Inline});
        PreferencesStore& prefs = world.Service<PreferencesService>()->Store();
        prefs.SetString(LevelsSystem::kSelectedLevelKey, best.replay->trackGuid);
        GhostBall::SetEnabled(prefs, ghostOn);
        AutoplayBot bot(AutoplaySkill::Perfect, 5);
        Seen seen;
        for (int i = 0; i < 60 * 40; ++i) {
            bot.BeforeFrame(world);
            world.StepFrames(1);
            bot.AfterFrame(world);
            const GhostBall* ghost = world.FindFirst<GhostBall>();
            if (ghost && ghost->Shown()) {
                ++seen.shownFrames;
                Vector2 expected;
                const auto* clock = world.Service<MusicClock>();
                if (GhostBall::PlaceAt(best.replay->ghost, static_cast<float>(clock->Position()), expected))
                    seen.worstGap =
                        std::max(seen.worstGap, std::fabs(ghost->GetTransform().Position().x - expected.x));
            }
        }
        seen.hash = GameStateHash(world);
        return seen;
    };
    const Seen on = play(true);
    const Seen off = play(false);
    EXPECT_GT(on.shownFrames, 60 * 10);
    EXPECT_LT(on.worstGap, 0.05f);
    EXPECT_EQ(off.shownFrames, 0);
    EXPECT_EQ(on.hash, off.hash);
}

}  // namespace
}  // namespace sb
