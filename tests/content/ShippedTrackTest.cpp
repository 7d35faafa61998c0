// The shipped level scene's track over the real assets: each platform template carries the kind it is
// registered for (the barrier None), the finish carries its coins and collider; the first track
// scrolls with platforms shown and recycled and the style's colours on the platforms; and replaying
// every track of the catalogue in one process keeps only the current track's music decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "content/GameContent.h"
#include "content/GameContentService.h"
#include "content/GeneratedNames.h"
#include "content/TrackTemplates.h"
#include "gameplay/Coin.h"
#include "gameplay/FinishCollider.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/Platform.h"
#include "gameplay/PlatformFinish.h"
#include "gameplay/StyleSettings.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/RenderSettings.h"

namespace sb {
namespace {

// Steps a World over the real assets frame by frame and reads the outcome from the level scene's
// singletons. SetUp empties a scratch folder and registers the scenes. The track tests then wait
// in UntilLevelScene before touching LevelConfig or GameManager, because the level scene needs
// frames to come up. The template test skips that wait and reads prototypes from the content
// service.
class ShippedTrack : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::path(SKYBEAT_TEST_TMP) / "shipped-track";
        std::filesystem::remove_all(data_);
        world_.Input().SetScreen(1080, 1920);
        AudioService::Install(world_, nullptr);
        RegisterGameScenes(world_, {SKYBEAT_TEST_ASSETS, data_, AssetWorker::Mode::Inline});
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    bool UntilLevelScene() {
        // The deadline is real time, not the world's virtual time, so a scene that never comes up
        // ends the wait after 30 s instead of looping forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((world_.ActiveSceneIndex() != 1 || !LevelConfig::Instance()) &&
               std::chrono::steady_clock::now() < deadline)
            world_.StepFrames(1);
        world_.StepFrames(1);
        // Both conditions are tested again because the loop may also have ended on the deadline.
        return world_.ActiveSceneIndex() == 1 && LevelConfig::Instance();
    }

    std::filesystem::path data_;
    World world_;
};

TEST_F(ShippedTrack, TemplatesCarryTheKindTheyAreRegisteredFor) {
    const TrackTemplates& templates = GameContentService::Of(world_)->TrackObjects();
    for (const generated::TemplateName& name : generated::kTemplates) {
        SCOPED_TRACE(name.name);
        auto it = templates.platforms.find(name.name);
        ASSERT_NE(it, templates.platforms.end());
        const Platform* platform = it->second->PrototypeComponent<Platform>(world_);
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->PlatformType, name.kind);
    }
    GameObject& finish = templates.platforms.at("Templates/Platform/Finish")->Prototype(world_);
    // The list held by PlatformFinish and the Coin components found in the children are counted
    // separately, so a coin missing from either one shows.
    EXPECT_EQ(finish.Find<PlatformFinish>()->_coinsTransforms.size(), 12u);
    std::vector<Coin*> coins;
    finish.FindAllInChildren<Coin>(coins, true);
    EXPECT_EQ(coins.size(), 12u);
    EXPECT_NE(finish.FindInChildren<FinishCollider>(true), nullptr);
}

TEST_F(ShippedTrack, TheFirstTrackScrollsWithPlatformsShownAndRecycled) {
    ASSERT_TRUE(UntilLevelScene()) << GameSummaryLine(world_);
    LevelConfig& level = *LevelConfig::Instance();
    ASSERT_NE(level.Style(), nullptr);
    const MaterialPtr run = level.Style()->Material();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(RenderSettings::Of(world_).Skybox(), level.Style()->SkyBox());
    world_.StepSeconds(1);
    GameManager::Instance()->LevelStart();  // what the main menu's start area does
    world_.StepSeconds(19);
    // The track moves towards negative z, so this asks for more than 100 units in the 19 s since
    // the start, an average above 5.3 units per second.
    EXPECT_LT(level.GetTransform().Position().z, -100.0f) << "the run has started and the track scrolls";
    EXPECT_GT(level.Stats().shown, 5);
    EXPECT_GT(level.Stats().pooled, 3);
    EXPECT_GT(level.Stats().reused, 0);
    const std::string line = GameSummaryLine(world_);
    EXPECT_NE(line.find("platforms shown"), std::string::npos) << line;
}

TEST_F(ShippedTrack, ReplayingTheCatalogueKeepsOnlyTheCurrentMusicDecoded) {
    ASSERT_TRUE(UntilLevelScene());
    const std::vector<LevelDatasetPtr> catalogue = LevelsSystem::Instance()->LevelDatasets();
    // With a single track there would be no earlier music to release, and the count below would
    // prove nothing.
    ASSERT_GT(catalogue.size(), 1u);
    auto decoded = [&] {
        int n = 0;
        for (const LevelDatasetPtr& t : catalogue)
            if (t && t->PersistentAudio() && t->PersistentAudio()->IsLoaded()) ++n;
        return n;
    };
    PreferencesStore& prefs = world_.Service<PreferencesService>()->Store();
    for (const LevelDatasetPtr& track : catalogue) {
        SCOPED_TRACE(track->SongName);
        // The choice must be in the store before Reload, as the reloaded scene takes its track
        // from this key.
        prefs.SetString(LevelsSystem::kSelectedLevelKey, track->GUID);
        GameManager::Instance()->Reload();
        // UntilLevelScene accepts a level scene that is already active, so without these frames it
        // could be satisfied by the previous track's scene.
        world_.StepFrames(2);
        ASSERT_TRUE(UntilLevelScene());
        EXPECT_EQ(LevelConfig::Instance()->LevelDataset()->GUID, track->GUID);
        // Exactly one fails both ways: 0 if the current music is not loaded, 2 if the previous
        // track's is still held.
        EXPECT_EQ(decoded(), 1);
    }
}

}  // namespace
}  // namespace sb
