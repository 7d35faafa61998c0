#include "toolkit/TarnToolKit.h"

#include "platform/core/Log.h"

namespace sb {

TarnToolKit& TarnToolKit::Instance(World& world) {
    if (auto* toolkit = world.Service<TarnToolKit>()) return *toolkit;
    return world.InstallService(std::make_unique<TarnToolKit>());
}

void TarnToolKit::Initilize(std::function<void()> onInitialized) {
    if (wasInitialized_) {
        Log::Warning("[TarnToolKit] Initilize called again; the toolkit is already started");
        return;
    }
    wasInitialized_ = true;
    adManager_ = std::make_unique<AdManager>();
    if (onInitialized) onInitialized();
}

}  // namespace sb
