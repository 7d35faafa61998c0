/*
 * Puts the cheat panel over the installed game content: its resource goes into the content's asset
 * database, then the cheats manager receives that database and a cheat manager for this world.
 */
#include "app/DeveloperCheats.h"

#include <memory>

#include "cheats/CheatManager.h"
#include "cheats/CheatMenuTemplates.h"
#include "cheats/CheatsManager.h"
#include "content/GameContentService.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {

void InstallDeveloperCheats(World& world, bool openPanel) {
    GameContentService* content = GameContentService::Of(world);
    if (!content || !content->Assets()) {
        Log::Error("--cheats: the game's content is not installed; no cheat panel");
        return;
    }
    RegisterCheatMenuResource(*content->Assets());
    CheatsManager& cheats = CheatsManager::Of(world);
    cheats.SetResources(content->Assets());
    cheats.Initialize(std::make_shared<CheatManager>(world));
    if (openPanel) {
        // CheatPanel() may return null; nothing is shown then, and the function still finishes
        // normally.
        if (CheatMenuCanvas* panel = cheats.CheatPanel()) panel->ShowPanel();
    }
    Log::Info("developer cheat panel registered");
}

}  // namespace sb
