// Whether the player is with the game: its window has the keyboard focus and is not minimised or
// hidden. The backend that owns the window reports changes; game code listens to OnChanged to stop
// what must not go on unseen (a run pauses). Starts present, so a backend without a window (headless)
// never reports anything.
#pragma once
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {

class AppPresence final : public EngineService {
public:
    // The world's presence, installed on first use.
    static AppPresence& Of(World& world);

    bool Present() const { return present_; }
    // Raises OnChanged only when the state actually changes.
    void SetPresent(bool present);

    Event<bool> OnChanged;  // true: back with the player; false: focus lost, minimised or hidden

private:
    bool present_ = true;
};

}  // namespace sb
