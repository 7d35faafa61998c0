// The headless main job: the bot plays whole runs through the game's own scenes and screens on a fresh
// data folder, and the progress it leaves is a player's: the next invocation plays the next track. The
// human bot with one seed plays the same run every time.
#include <gtest/gtest.h>

#include "support/TestScratch.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/EngineServices.h"
#include "app/Program.h"
#include "content/GameContent.h"
#include "gameplay/GameManager.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalSdk.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/LoseScreen.h"

namespace sb {
namespace {

std::filesystem::path FreshData(const std::string& name) {
    return test::FreshFolder("autoplay", name);
}

struct Invocation {
    int code = -1;
    std::vector<std::string> lines;  // the JSON objects printed
};

Invocation Play(const std::filesystem::path& data, bool human, uint64_t seed, int runs = 1,
                const std::function<void(CommandLine&)>& more = {}) {
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayHuman = human;
    options.seed = seed;
    options.seedGiven = true;
    options.runs = runs;
    options.json = true;
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;
    if (more) more(options);
    Invocation out;
    ::testing::internal::CaptureStdout();
    out.code = RunProgram(options);
    const std::string text = ::testing::internal::GetCapturedStdout();
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (text.compare(start, 1, "{") == 0) out.lines.push_back(text.substr(start, end - start));
    return out;
}

std::string Field(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(\"[^\"]*\"|[^,}]*)"))) return "";
    return m[1];
}

// Everything of a run but its wall time.
std::string WithoutWallTime(const std::string& json) {
    return std::regex_replace(json, std::regex(",\"(wallSeconds|residentKiB)\":[^,}]*"), "");
}

TEST(Autoplay, APerfectRunWinsTheFirstTrackWithThreeStarsAndTheNextInvocationPlaysTheNext) {
    const auto data = FreshData("perfect");
    const Invocation first = Play(data, false, 1);
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.lines.size(), 1u);
    const std::string& run = first.lines[0];
    EXPECT_EQ(Field(run, "won"), "true") << run;
    EXPECT_EQ(Field(run, "stars"), "3") << run;
    EXPECT_EQ(Field(run, "missed"), "0") << run;
    EXPECT_EQ(Field(run, "great"), "0") << run;
    EXPECT_NE(Field(run, "perfect"), "0") << run;
    // The roulette is played, stopped in the centre zone: five times the run's coins are added.
    EXPECT_EQ(Field(run, "rouletteMultiplier"), "5") << run;
    const int rouletteCoins = std::stoi(Field(run, "rouletteCoins"));
    EXPECT_GT(rouletteCoins, 0) << run;
    EXPECT_EQ(rouletteCoins % 5, 0) << run;

    const Invocation second = Play(data, false, 1);
    ASSERT_EQ(second.code, 0);
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_NE(Field(second.lines[0], "guid"), Field(run, "guid")) << second.lines[0];
    EXPECT_EQ(Field(second.lines[0], "won"), "true") << second.lines[0];
}

TEST(Autoplay, TheHumanBotWithOneSeedPlaysTheSameRunEveryTime) {
    const Invocation a = Play(FreshData("human-a"), true, 7);
    const Invocation b = Play(FreshData("human-b"), true, 7);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    ASSERT_EQ(a.lines.size(), 1u);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(WithoutWallTime(a.lines[0]), WithoutWallTime(b.lines[0]));
}

TEST(Autoplay, TheHumanBotStopsTheRouletteWhereverItsWaitEnds) {
    const Invocation human = Play(FreshData("human-roulette"), true, 3, 3);
    ASSERT_EQ(human.code, 0);
    ASSERT_EQ(human.lines.size(), 3u);
    for (const std::string& run : human.lines) {
        if (Field(run, "won") != "true") continue;
        const int m = std::stoi(Field(run, "rouletteMultiplier"));
        EXPECT_GE(m, 2) << run;
        EXPECT_LE(m, 5) << run;
    }
}

// No advert to show: the roulette's claim brings nothing, so the bot takes the win screen's continue
// and the next run plays the next track.
TEST(Autoplay, WithoutAdvertsTheWinScreensContinueMovesOn) {
    const Invocation none =
        Play(FreshData("no-adverts"), false, 1, 2, [](CommandLine& c) { c.ads = AdsMode::None; });
    ASSERT_EQ(none.code, 0);
    ASSERT_EQ(none.lines.size(), 2u);
    for (const std::string& run : none.lines) {
        EXPECT_EQ(Field(run, "won"), "true") << run;
        EXPECT_EQ(Field(run, "rouletteMultiplier"), "0") << run;
        EXPECT_EQ(Field(run, "rouletteCoins"), "0") << run;
    }
    EXPECT_NE(Field(none.lines[0], "guid"), Field(none.lines[1], "guid"));
}

// --track-index counts the tracks list from 1; a number past its end plays nothing and exits with 2.
TEST(Autoplay, TrackIndexPlaysThatTrackOfTheCatalogue) {
    constexpr const char* kThirdTrack = "aa695b19-3f0a-5207-8de1-b3e8818ca51f";  // the shipped third
    const Invocation third =
        Play(FreshData("index-3"), false, 1, 1, [](CommandLine& c) { c.trackIndex = 3; });
    ASSERT_EQ(third.code, 0);
    ASSERT_EQ(third.lines.size(), 1u);
    EXPECT_EQ(Field(third.lines[0], "guid"), std::string("\"") + kThirdTrack + "\"") << third.lines[0];
    EXPECT_EQ(Field(third.lines[0], "won"), "true");

    const Invocation past = Play(FreshData("index-9"), false, 1, 1, [](CommandLine& c) { c.trackIndex = 9; });
    EXPECT_EQ(past.code, 2);
    EXPECT_TRUE(past.lines.empty());
}

// The shipped game in `world` on a phone-sized screen, its data in `data`, loads inline.
void InstallShippedGame(World& world, const std::filesystem::path& data) {
    world.Input().SetScreen(1080, 1920);
    InstallEngineServices(world, nullptr);
    InstallLocalSdk(world, {data, AdSimulatorOptions::Headless()});
    RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, AssetWorker::Mode::Inline});
}

// The bot's script over `frames` frames of the game from a fresh data folder; the state hash after it.
uint64_t HashAfter(const std::string& name, uint64_t seed, int frames) {
    const auto data = FreshData(name);
    World world(std::make_unique<VirtualClock>(), seed);
    InstallShippedGame(world, data);
    AutoplayBot bot(AutoplaySkill::Human, seed);
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame(world);
        world.StepFrames(1);
        bot.AfterFrame(world);
    }
    return GameStateHash(world);
}

TEST(Autoplay, TheSameSeedAndScriptGiveTheSameStateHashAfterTheSameFrames) {
    constexpr int kFrames = 60 * 30;  // the loader, the menu's tap and some twenty seconds of the run
    const uint64_t first = HashAfter("hash-a", 5, kFrames);
    EXPECT_EQ(HashAfter("hash-b", 5, kFrames), first);
    // The hash sees the state: another seed aims elsewhere, and a frame more moves the track.
    EXPECT_NE(HashAfter("hash-c", 6, kFrames), first);
    EXPECT_NE(HashAfter("hash-d", 5, kFrames + 1), first);
}

// A finger that stays off the screen until the lose screen shows: the ball falls at the first platform
// off the centre line, the stored wing rescues it, it falls again; the bot then takes the paid continue
// and steers to the finish.
TEST(Autoplay, AFallIsRescuedByTheWingThenTheLoseScreensPaidContinueLeadsToAWin) {
    const auto data = FreshData("continue");
    World world;
    InstallShippedGame(world, data);
    AutoplayBot bot(AutoplaySkill::Perfect, 1);
    bool sawLose = false;
    int rescues = 0;
    bool listening = false;
    std::optional<AutoplayRun> run;
    for (int i = 0; i < 60 * 60 * 4 && !run; ++i) {
        bot.BeforeFrame(world);
        UiScreenManager* screens = UiScreenManager::Instance(world);
        sawLose = sawLose || (screens && screens->IsScreenActive(LoseScreen::kKey));
        GameManager* game = GameManager::Instance();
        if (game && !listening) {
            listening = true;
            game->OnSaveOnWings.Add([&rescues] { ++rescues; });
        }
        if (!sawLose && game && bot.Taps() > 0 && world.Input().touchCount > 0 &&
            world.Input().touches[0].phase != TouchPhase::Began) {
            world.Input().touches[0].phase = TouchPhase::Stationary;  // the finger rests: no steering
        }
        world.StepFrames(1);
        run = bot.AfterFrame(world);
    }
    ASSERT_TRUE(run);
    EXPECT_TRUE(sawLose);
    EXPECT_EQ(rescues, 1);
    EXPECT_TRUE(run->continued);
    EXPECT_TRUE(run->won);
    EXPECT_GE(run->missed, 2);
}

// In the browser the player's own tap starts the run (the sound may start only on a touch): the bot
// then taps nothing on the main menu and leaves the backend's touches alone there, and plays the run
// the player started. The backend writes the frame's touches before the bot, as the page's loop does.
TEST(Autoplay, ABotThatLeavesTheStartToThePlayerWaitsAtTheMenuThenPlaysTheRunTheTapStarted) {
    const auto data = FreshData("player-starts");
    World world;
    InstallShippedGame(world, data);
    AutoplayBot bot(AutoplaySkill::Perfect, 1);
    bot.LeaveStartToPlayer();
    PointerTouchTracker player;
    int menuFrames = 0;
    int tapFrame = -1;
    std::optional<AutoplayRun> run;
    for (int i = 0; i < 60 * 60 * 3 && !run; ++i) {
        if (tapFrame < 0 && bot.AtMainMenu(world) && ++menuFrames == 300) {
            ASSERT_EQ(bot.Taps(), 0) << "the bot tapped the menu itself";
            tapFrame = i;
        }
        player.Feed(world.Input(), i == tapFrame, {540, 1000});  // the menu's start area
        bot.BeforeFrame(world);
        world.StepFrames(1);
        run = bot.AfterFrame(world);
        if (tapFrame < 0) {
            ASSERT_FALSE(run) << "a run started before the player's tap";
        }
    }
    ASSERT_GE(tapFrame, 0) << "the main menu never came up";
    ASSERT_TRUE(run) << "the run the player started did not end";
    EXPECT_TRUE(run->won);
    EXPECT_EQ(run->missed, 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

int64_t Counter(const std::string& json, const std::string& key) {
    const std::string counters = json.substr(json.find("\"atStart\""));
    return std::stoll(Field(counters, key));
}

// Twenty reloads through the whole catalogue (eight tracks) in one process: what is alive as a run
// starts stays what it was in the first cycle, and the resident memory stays within 5 % of it.
TEST(Autoplay, SoakTwentyRunsThroughTheCatalogueGrowNothing) {
    constexpr size_t kTracks = 8;
    const Invocation soak = Play(FreshData("soak"), false, 1, 20);
    ASSERT_EQ(soak.code, 0);
    ASSERT_EQ(soak.lines.size(), 20u);
    int64_t firstCycleObjects = 0, firstCycleComponents = 0;
    for (size_t i = 0; i < kTracks; ++i) {
        firstCycleObjects = std::max(firstCycleObjects, Counter(soak.lines[i], "objects"));
        firstCycleComponents = std::max(firstCycleComponents, Counter(soak.lines[i], "components"));
    }
    const int64_t firstCycleKiB = Counter(soak.lines[kTracks], "residentKiB");
    for (size_t i = kTracks; i < soak.lines.size(); ++i) {
        const std::string& run = soak.lines[i];
        const std::string& sameTrack = soak.lines[i % kTracks];
        SCOPED_TRACE(run);
        EXPECT_EQ(Field(run, "guid"), Field(sameTrack, "guid")) << "the catalogue comes round again";
        EXPECT_EQ(Field(run, "won"), "true");
        // Listeners, delayed calls and sequences are the same for a track's every visit.
        for (const char* key : {"listeners", "timers", "sequences"})
            EXPECT_EQ(Counter(run, key), Counter(sameTrack, key)) << key;
        // Objects and tweens differ by the menu's animations in flight (and the lucky boxes after every
        // fifth win), never beyond the first cycle's spread.
        EXPECT_LE(Counter(run, "objects"), firstCycleObjects * 105 / 100 + 20);
        EXPECT_LE(Counter(run, "components"), firstCycleComponents * 105 / 100 + 40);
        EXPECT_LE(Counter(run, "tweens"), 20);
        // AddressSanitizer holds freed memory in quarantine, so the resident figure is only meaningful
        // in a plain build.
        if (firstCycleKiB > 0 && !kSanitized) {
            EXPECT_LE(Counter(run, "residentKiB"), firstCycleKiB * 105 / 100);
        }
    }
}

TEST(Autoplay, TheJsonLineEscapesTheTrackName) {
    AutoplayRun run;
    run.trackName = "A \"quoted\" \\ name\n";
    run.won = true;
    run.stars = 3;
    const std::string json = AutoplayJson(run);
    EXPECT_NE(json.find("\"track\":\"A \\\"quoted\\\" \\\\ name\\u000a\""), std::string::npos) << json;
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_NE(AutoplaySummaryLine(run).find("won, score 0, 3 stars"), std::string::npos);
    EXPECT_EQ(AutoplaySummaryLine(run).find("roulette"), std::string::npos) << "no roulette taken";
    run.rouletteMultiplier = 4;
    run.rouletteCoins = 80;
    EXPECT_NE(AutoplaySummaryLine(run).find("coins 0 (roulette x4: +80),"), std::string::npos)
        << AutoplaySummaryLine(run);
    EXPECT_NE(AutoplayJson(run).find("\"rouletteMultiplier\":4,\"rouletteCoins\":80"), std::string::npos);
}

}  // namespace
}  // namespace sb
