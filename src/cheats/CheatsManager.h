// Registration of the cheat panel: a content is registered with one call, which creates the panel from
// the application's resource "CheatMenuCanvas" and shows the content in it; deregistering destroys the
// panel and lets the content go. One content and one panel per world (a world service, so two worlds
// never share them); the resources come from the asset database given with SetResources.
#pragma once
#include <memory>

#include "cheats/CheatContent.h"
#include "cheats/CheatMenuCanvas.h"
#include "cheats/ResourceAsset.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace sb {

class AssetDatabase;

class CheatsManager final : public EngineService {
public:
    explicit CheatsManager(World& world) : world_(world) {}
    // The world's cheats manager, installed on first use.
    static CheatsManager& Of(World& world);

    // Where the panel template is loaded from (shared: the database outlives the panel).
    void SetResources(std::shared_ptr<AssetDatabase> resources) { resources_ = std::move(resources); }

    // Registers `content` and creates the panel for it (a panel made for an earlier content is destroyed
    // first). Without the template (no resources, nothing at "CheatMenuCanvas", or no panel component
    // in it) the content stays registered without a panel, with an error line.
    void Initialize(std::shared_ptr<CheatContent> content);
    // Destroys the panel (at once out of use, gone at the end of the frame) and forgets the content.
    void Deinitialize();

    CheatContent* Content() const { return content.get(); }
    CheatMenuCanvas* CheatPanel() const { return cheatPanel.Get(); }

private:
    World& world_;
    std::shared_ptr<AssetDatabase> resources_;
    ResourceAsset<Template> asset{std::string(CheatMenuCanvas::kResourcePath)};
    std::shared_ptr<CheatContent> content;
    Ref<CheatMenuCanvas> cheatPanel;
};

}  // namespace sb
