// Whole runs of the shipped level scene, headless on the virtual clock: a finger that steers perfectly
// takes the ball from the first platform to the finish of every shipped track, landing each jump on
// its beat with the music and the scroll together; with no steering at all the ball falls at the first
// platform off the centre line, is rescued by the stored wing, and falls again. The timing figures are
// printed for docs/performance.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "content/GameContent.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/LevelsCollection.h"
#include "gameplay/Platform.h"
#include "gameplay/PlayerMovement.h"
#include "levels/LevelsSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "support/SteeringBot.h"

namespace sb {
namespace {

struct RunResult {
    bool finished = false;
    int rescues = 0;
    int falls = 0;
    float firstMissZ = -1;  // track-local z of the platform missed first
    PlayerMovement::Landings landings;
    double maxMusicVsScroll = 0;  // seconds
    double seconds = 0;
};

class ShippedRun : public ::testing::Test {
protected:
    static constexpr int kMaxFrames = 60 * 60 * 5;

    // Plays the track `guid` from the level scene's start to its finish or the end of the run.
    RunResult Play(const std::string& guid, bool steer) {
        const auto data = std::filesystem::path(SKYBEAT_TEST_TMP) / "shipped-run";
        std::filesystem::remove_all(data);
        World world;
        world.Input().SetScreen(1080, 1920);
        AudioService::Install(world, nullptr);
        MusicClock::Install(world);  // as the program does
        PreferencesService::Install(world, data).Store().SetString(LevelsSystem::kSelectedLevelKey, guid);
        RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, AssetWorker::Mode::Inline});
        RunResult r;
        bool listening = false;
        bool started = false;
        int levelFrames = 0;
        PointerTouchTracker startTap;
        test::SteeringBot bot;
        for (int frame = 0; frame < kMaxFrames && !r.finished && r.falls == 0; ++frame) {
            if (steer) bot.Feed(world);
            world.StepFrames(1);
            GameManager* game = GameManager::Instance();
            PlayerMovement* ball = world.FindFirst<PlayerMovement>();
            LevelConfig* level = LevelConfig::Instance();
            if (!game || !ball || !level) continue;
            if (!listening) {
                listening = true;
                game->OnLevelStart.Add([&started] { started = true; });
                game->OnLevelFinish.Add([&r] { r.finished = true; });
                game->OnFall.Add([&r] { ++r.falls; });
                game->OnSaveOnWings.Add([&r, ball] {
                    ++r.rescues;
                    if (r.firstMissZ < 0 && ball->NextPlatform())
                        r.firstMissZ = ball->NextPlatform()->GetTransform().LocalPosition().z;
                });
            }
            // The level scene's first frames ran: a tap on the main menu's start area starts the run.
            if (!started && ++levelFrames >= 60 && levelFrames <= 62)
                startTap.Feed(world.Input(), levelFrames == 60, {540, 1000});
            r.landings = ball->Stats();
            const AudioSource* music = level->Music();
            const LevelMovement* movement = level->Owner().Find<LevelMovement>();
            if (started) r.seconds += 1.0 / 60.0;
            if (music && movement && music->IsPlaying() && movement->IsMoving()) {
                const double travelled = -level->GetTransform().Position().z / movement->Speed;
                r.maxMusicVsScroll = std::max(r.maxMusicVsScroll, std::fabs(music->Time() - travelled));
            }
        }
        std::filesystem::remove_all(data);
        return r;
    }

    static std::shared_ptr<const LevelsCollection> Catalogue(AssetDatabase& db) {
        auto c = db.Load<LevelsCollection>(AssetRef("Levels/LevelsCollection.json"));
        return c ? c.Value() : nullptr;
    }
};

TEST_F(ShippedRun, PerfectSteeringReachesTheFinishOfEveryTrackOnTheBeat) {
    AssetDatabase db(SKYBEAT_TEST_ASSETS);
    auto catalogue = Catalogue(db);
    ASSERT_TRUE(catalogue);
    std::printf("%-22s %7s %7s %6s %6s %14s %16s\n", "track", "seconds", "perfect", "great", "missed",
                "beat error ms", "music-scroll ms");
    for (const AssetRef& ref : catalogue->LevelDatasets) {
        auto track = db.Load<LevelDataset>(ref);
        ASSERT_TRUE(track);
        SCOPED_TRACE(track.Value()->SongName);
        const RunResult r = Play(track.Value()->GUID, true);
        std::printf("%-22s %7.1f %7d %6d %6d %14.2f %16.2f\n", track.Value()->SongName.c_str(), r.seconds,
                    r.landings.perfect, r.landings.great, r.landings.missed,
                    r.landings.maxBeatErrorSeconds * 1e3, r.maxMusicVsScroll * 1e3);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.rescues, 0);
        EXPECT_EQ(r.landings.missed, 0);
        EXPECT_GT(r.landings.perfect, 0);
        EXPECT_LT(r.landings.maxBeatErrorSeconds, 1.0 / 60.0) << "every landing within a frame of its beat";
        EXPECT_LT(r.maxMusicVsScroll, 1e-3) << "headless, the music and the scroll agree";
    }
}

TEST_F(ShippedRun, WithoutSteeringTheBallFallsAtTheFirstOffCentrePlatformIsRescuedAndFallsAgain) {
    AssetDatabase db(SKYBEAT_TEST_ASSETS);
    auto catalogue = Catalogue(db);
    ASSERT_TRUE(catalogue && !catalogue->LevelDatasets.empty());
    auto track = db.Load<LevelDataset>(catalogue->LevelDatasets.front());
    ASSERT_TRUE(track);
    float firstOffCentre = -1;
    for (const PlatformSetting& p : track.Value()->PlatformSettings)
        if (std::fabs(p.X) >= PlayerMovement::kHitHalfWidth) {
            firstOffCentre = p.Z;
            break;
        }
    ASSERT_GT(firstOffCentre, 0.0f);
    const RunResult r = Play(track.Value()->GUID, false);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.rescues, 1) << "the stored wing";
    EXPECT_EQ(r.falls, 1) << "then the lose screen";
    EXPECT_FLOAT_EQ(r.firstMissZ, firstOffCentre);
}

}  // namespace
}  // namespace sb
