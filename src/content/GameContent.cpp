/*
 * Wires the game together at start-up and describes its state as text afterwards. Registration
 * runs in dependency order: preferences and tweening, then the content service with its asset
 * database, then the settings service that reads from that database. The scene builders run later
 * and look the content up in the world again. The summary only reads what the running scene left
 * behind, so it can be asked for at any stage of start-up.
 */
#include "content/GameContent.h"

#include <cstdio>
#include <memory>

#include "content/GameContentService.h"
#include "content/LevelScene.h"
#include "content/LoaderScene.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/ScoreManager.h"
#include "levels/LevelsSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/tween/TweenEngine.h"
#include "toolkit/SDKSettingsService.h"

namespace sb {

void RegisterGameScenes(World& world, const GameContentOptions& options) {
    PreferencesService::Install(world, options.dataDirectory);
    TweenEngine::Install(world);
    AssetDatabase::Options assetOptions;
    assetOptions.mode = options.loading;
    // Use the returned service rather than the database made here: if the world already has
    // content, Install returns that one and this database is dropped.
    GameContentService& content = GameContentService::Install(
        world, std::make_shared<AssetDatabase>(options.assetsDirectory, assetOptions));
    // The toolkit reads its settings and key store from the same assets, its cipher key from the data folder.
    SDKSettingsService::Install(world, content.Assets(), options.dataDirectory);

    // The builders reach the content through the world (the service lives as long as it).
    world.RegisterScene({0, "Loader", [](World& w) {
                             // Without a content service the scene is left empty.
                             if (auto* c = GameContentService::Of(w)) BuildLoaderScene(w, *c);
                         }});
    // Made once here and captured by the scene's builder, so each load of the level scene uses the
    // same manager templates.
    std::vector<TemplatePtr> managers = MakeLevelManagerTemplates(content);
    world.RegisterScene({1, "Level", [managers = std::move(managers)](World& w) {
                             if (auto* c = GameContentService::Of(w)) BuildLevelScene(w, *c, managers);
                         }});
    world.LoadScene(0);
}

// Gives up to three lines: the track line, then one for the level and one for the ball if those
// exist in the level scene. The early returns go from the most basic obstacle to the least, so the
// first thing that stopped start-up is the one named.
std::string GameSummaryLine(World& world) {
    const LevelsSystem* levels = LevelsSystem::Instance();
    if (!levels) return "start-up: no levels system";
    if (!levels->Failure().empty()) return "start-up stopped: " + levels->Failure();
    const LevelDatasetPtr& track = levels->CurrentLevelDataset();
    if (!track) return "start-up: no track chosen yet";
    std::string line = "track: " + track->SongName + " (GUID " + track->GUID + "), ";
    const auto* prefs = world.Service<PreferencesService>();
    // The stored choice is tested first and counts only if it equals the current track's GUID; a
    // choice that was not the one loaded falls through to the index wording.
    if (prefs && prefs->Store().GetString(LevelsSystem::kSelectedLevelKey, "") == track->GUID)
        line += "picked by the player";
    else if (levels->IsIndexedLevels())
        line += "loop counter " + std::to_string(levels->LevelIndex());
    else
        line += "first closed track, " + std::to_string(levels->LevelIndex()) + " opened";
    line += world.ActiveSceneIndex() == LevelsSystem::kLevelSceneIndex ? ", level scene" : ", loader scene";
    if (const LevelConfig* level = LevelConfig::Instance(); level && world.ActiveSceneIndex() == 1) {
        const LevelConfig::Counters& c = level->Stats();
        // The level object moves towards negative z as the track scrolls, so z = -120 prints as
        // 120.0 units.
        const double travelled = -static_cast<double>(level->GetTransform().Position().z);
        char text[200];
        // The casts make the counters match %lld whatever their own width, and snprintf cuts the
        // text at the buffer's size instead of running past it.
        std::snprintf(
            text, sizeof text,
            "\ntrack: scrolled %.1f units; platforms shown %lld, pooled %lld, reused %lld, created %lld, "
            "barriers destroyed %lld, live %zu; score balls %zu%s",
            travelled, static_cast<long long>(c.shown), static_cast<long long>(c.pooled),
            static_cast<long long>(c.reused), static_cast<long long>(c.created),
            static_cast<long long>(c.destroyed), level->LivePlatformCount(), level->ScoreBallsCreated(),
            level->IsFinish() ? "; finish built" : "");
        line += text;
    }
    if (const PlayerMovement* ball = world.FindFirst<PlayerMovement>();
        ball && world.ActiveSceneIndex() == 1) {
        const PlayerMovement::Landings& l = ball->Stats();
        const ScoreManager* score = ScoreManager::Instance();
        char text[200];
        // The beat error is held in seconds and printed in milliseconds: 0.012 becomes 12.0.
        // Without a score manager the score shows as 0.
        std::snprintf(
            text, sizeof text,
            "\nball: landings perfect %d, great %d, missed %d; largest beat error %.1f ms; score %d",
            static_cast<int>(l.perfect), static_cast<int>(l.great), static_cast<int>(l.missed),
            l.maxBeatErrorSeconds * 1e3, score ? static_cast<int>(score->ScoreAmount()) : 0);
        line += text;
    }
    return line;
}

}  // namespace sb
