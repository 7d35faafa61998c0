// The game as shipped: the content's own scenes over the real assets folder go from the loader scene
// to the level scene on a fresh install and play the first track of the catalogue (what the headless
// program reports).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "content/GameContent.h"
#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelsCollection.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/core/World.h"

namespace sb {
namespace {

TEST(ShippedStartup, FreshInstallReachesTheLevelSceneOnTheFirstTrack) {
    // Inline loads (the deterministic headless run) and loads on the loading thread (the desktop game,
    // where frames go on while the music decodes).
    for (AssetWorker::Mode mode : {AssetWorker::Mode::Inline, AssetWorker::Mode::Thread}) {
        SCOPED_TRACE(mode == AssetWorker::Mode::Inline ? "inline loads" : "threaded loads");
        const std::filesystem::path data =
            std::filesystem::path(SKYBEAT_TEST_TMP) / "startup" / "shipped-data";
        std::filesystem::remove_all(data);
        World world;
        world.Input().SetScreen(1080, 1920);
        AudioService::Install(world, nullptr);  // as the headless program does: no output device
        RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, mode});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (world.ActiveSceneIndex() != 1 && std::chrono::steady_clock::now() < deadline)
            world.StepFrames(1);
        ASSERT_EQ(world.ActiveSceneIndex(), 1) << GameSummaryLine(world);
        world.StepFrames(1);

        const LevelsSystem* levels = LevelsSystem::Instance();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(levels->CurrentLevelDataset(), nullptr);
        ASSERT_FALSE(levels->LevelDatasets().empty());
        EXPECT_EQ(levels->CurrentLevelDataset(), levels->LevelDatasets().front());
        EXPECT_TRUE(levels->CurrentLevelDataset()->PersistentAudio());
        EXPECT_NE(GameManager::Instance(), nullptr);
        ASSERT_NE(SkinManager::Instance(), nullptr);
        EXPECT_FALSE(SkinManager::Instance()->AllSkinSettings().empty());

        const std::string line = GameSummaryLine(world);
        EXPECT_NE(line.find("track: " + levels->CurrentLevelDataset()->SongName), std::string::npos) << line;
        EXPECT_NE(line.find("first closed track, 0 opened, level scene"), std::string::npos) << line;
        std::filesystem::remove_all(data);
    }
}

}  // namespace
}  // namespace sb
