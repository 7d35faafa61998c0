/*
 * Creates, replaces and removes a world's cheat panel. Initialize loads the template, spawns it
 * and passes the content to the panel component inside; Deinitialize takes both away. SetResources
 * has to come before Initialize for a panel to appear.
 */
#include "cheats/CheatsManager.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sb {

CheatsManager& CheatsManager::Of(World& world) {
    if (auto* manager = world.Service<CheatsManager>()) return *manager;
    return world.InstallService(std::make_unique<CheatsManager>(world));
}

void CheatsManager::Initialize(std::shared_ptr<CheatContent> newContent) {
    // Must come before the new content is stored, because Deinitialize clears `content`.
    if (cheatPanel) Deinitialize();
    content = std::move(newContent);
    std::shared_ptr<const Template> panelTemplate = resources_ ? asset.Value(*resources_) : nullptr;
    if (!panelTemplate) {
        Log::Error("[Module.CheatMenu] No panel template at \"" + asset.Path() +
                   "\"; the cheat panel is not shown");
        return;
    }
    GameObject& created = world_.Spawn(*panelTemplate);
    CheatMenuCanvas* panel = created.Find<CheatMenuCanvas>();
    if (!panel) {
        Log::Error("[Module.CheatMenu] The template at \"" + asset.Path() + "\" has no CheatMenuCanvas");
        // Removes the spawned object, which no reference would hold after the return.
        world_.Destroy(created);
        return;
    }
    // Set before the panel's Initialize, so CheatPanel() already answers during that call.
    cheatPanel = Ref<CheatMenuCanvas>(panel);
    panel->Initialize(content);
}

void CheatsManager::Deinitialize() {
    if (CheatMenuCanvas* panel = cheatPanel.Get()) {
        panel->Owner().SetActive(false);
        world_.Destroy(panel->Owner());
    }
    cheatPanel = nullptr;
    content.reset();
}

}  // namespace sb
