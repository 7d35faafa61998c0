/*
 * Tracks the start-up order with flags: InitSdk must come before StartSdk, which otherwise only
 * warns, and a repeated start does nothing.
 */
#include "platform/sdk/LocalAttribution.h"

#include <memory>

#include "platform/core/Log.h"

namespace sb {

LocalAttribution& LocalAttribution::Install(World& world) {
    return static_cast<LocalAttribution&>(
        world.InstallService<IAttributionService>(std::make_unique<LocalAttribution>()));
}

void LocalAttribution::InitSdk(std::string_view developerKey, std::string_view) {
    initialised_ = true;
    // Only the presence of a key is kept, not its text; an empty key does not prevent the start.
    hasKey_ = !developerKey.empty();
}

void LocalAttribution::StartSdk() {
    if (started_) return;
    if (!initialised_) {
        Log::Warning("[Attribution] start requested before set-up; nothing is started");
        return;
    }
    started_ = true;
    Log::Info(hasKey_ ? "[Attribution] started" : "[Attribution] started without a developer key");
}

void LocalAttribution::SetIsDebug(bool debug) {
    // Logged only when the flag goes from off to on.
    if (debug && !debug_) Log::Info("[Attribution] debug logging on");
    debug_ = debug;
}

}  // namespace sb
