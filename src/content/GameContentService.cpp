/*
 * Holds the world's shared content and ties the asset database to the frame loop through one pump.
 */
#include "content/GameContentService.h"

#include "content/TrackResources.h"
#include "content/TrackTemplates.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace sb {

// The track resources read the member assets_, as the parameter is already moved from; assets_
// must stay declared before track_.
GameContentService::GameContentService(std::shared_ptr<AssetDatabase> assets)
    : assets_(std::move(assets)), track_(std::make_unique<TrackResources>(assets_)) {}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
GameContentService::~GameContentService() = default;

const TrackTemplates& GameContentService::TrackObjects() const {
    if (!trackObjects_) trackObjects_ = std::make_unique<TrackTemplates>(MakeTrackTemplates(*track_));
    return *trackObjects_;
}

GameContentService& GameContentService::Install(World& world, std::shared_ptr<AssetDatabase> assets) {
    // Returning early also avoids a second pump.
    if (auto* existing = Of(world)) {
        Log::Warning("GameContentService: the world already has its content; keeping it");
        return *existing;
    }
    // Copies the pointer; the pump below takes the original.
    GameContentService& service = world.InstallService(std::make_unique<GameContentService>(assets));
    // Completions run on the main thread, early in the frame, before the components' updates.
    world.AddSystem(FramePhase::Early, [db = std::move(assets)](World&, float) { db->PumpCompletions(); });
    return service;
}

}  // namespace sb
