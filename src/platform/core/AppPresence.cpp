/*
 * Keeps one presence object per world, and stores the new state before raising so listeners
 * calling Present() see it.
 */
#include "platform/core/AppPresence.h"

#include <memory>

namespace sb {

AppPresence& AppPresence::Of(World& world) {
    if (auto* p = world.Service<AppPresence>()) return *p;
    return world.InstallService(std::make_unique<AppPresence>());
}

void AppPresence::SetPresent(bool present) {
    if (present == present_) return;
    present_ = present;
    OnChanged.Raise(present);
}

}  // namespace sb
