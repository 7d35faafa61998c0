// Whether the player can see the application: the backend that can tell (the browser's tab) reports
// when it is hidden or shown again, and the game listens to pause or save. A world without this service
// is always shown. The frame loop stops stepping the world while hidden; the listeners run outside any
// frame, at the moment of the change.
#pragma once
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {

class AppPresence final : public EngineService {
public:
    // The world's service, installed on first use.
    static AppPresence& Of(World& world) {
        if (AppPresence* p = world.Service<AppPresence>()) return *p;
        return world.InstallService(std::make_unique<AppPresence>());
    }

    bool Visible() const { return visible_; }
    // Raises Changed (with the new state) only when the state changes.
    void SetVisible(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        Changed.Raise(visible);
    }

    Event<bool> Changed;  // true: shown again; false: hidden

private:
    bool visible_ = true;
};

}  // namespace sb
