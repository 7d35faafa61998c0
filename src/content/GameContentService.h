// The game's content for one world: the asset database every scene loads from (shared with the
// components that keep loading from it), the shipped effect templates and the track's generated
// resources, all kept for the program's life. Installing it also installs the early-phase system that
// delivers the database's asynchronous loads once per frame. Installed by RegisterGameScenes.
#pragma once
#include <memory>

#include "content/effects/EffectTemplateTable.h"
#include "platform/core/World.h"

namespace sb {

class AssetDatabase;
class TrackResources;
struct TrackTemplates;

class GameContentService final : public EngineService {
public:
    explicit GameContentService(std::shared_ptr<AssetDatabase> assets);
    ~GameContentService() override;

    // Installs the service over `assets` (and its pump) into `world`; an existing one is kept.
    static GameContentService& Install(World& world, std::shared_ptr<AssetDatabase> assets);
    static GameContentService* Of(World& world) { return world.Service<GameContentService>(); }

    const std::shared_ptr<AssetDatabase>& Assets() const { return assets_; }
    const EffectTemplateTable& Effects() const { return effects_; }
    // The track's generated meshes, textures, materials and bound styles, shared by every level build.
    TrackResources& Track() const { return *track_; }
    // The track's object templates (platforms, decals, score ball, decor), made on first use.
    const TrackTemplates& TrackObjects() const;

private:
    std::shared_ptr<AssetDatabase> assets_;
    EffectTemplateTable effects_;
    std::unique_ptr<TrackResources> track_;
    mutable std::unique_ptr<TrackTemplates> trackObjects_;
};

}  // namespace sb
