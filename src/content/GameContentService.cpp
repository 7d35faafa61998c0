#include "content/GameContentService.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace sb {

GameContentService::GameContentService(std::shared_ptr<AssetDatabase> assets) : assets_(std::move(assets)) {}

GameContentService::~GameContentService() = default;

GameContentService& GameContentService::Install(World& world, std::shared_ptr<AssetDatabase> assets) {
    if (auto* existing = Of(world)) {
        Log::Warning("GameContentService: the world already has its content; keeping it");
        return *existing;
    }
    GameContentService& service = world.InstallService(std::make_unique<GameContentService>(assets));
    // Completions run on the main thread, early in the frame, before the components' updates.
    world.AddSystem(FramePhase::Early, [db = std::move(assets)](World&, float) { db->PumpCompletions(); });
    return service;
}

}  // namespace sb
