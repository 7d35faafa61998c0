// The device's haptic motor, as the game sees it: one short vibration on request. A world service
// (World::Service<IHaptics>()); a world without one simply does not vibrate. Whether the player wants
// vibration is the caller's business (the vibration switch), not the device's.
#pragma once

#include "platform/core/World.h"

namespace sb {

class IHaptics : public EngineService {
public:
    // One short pulse, if the device can vibrate; never fails.
    virtual void Vibrate() = 0;
};

}  // namespace sb
