// A haptics device for tests: counts the vibrations it was asked for.
#pragma once

#include "platform/sdk/IHaptics.h"

namespace sb::test {

class RecordingHaptics final : public IHaptics {
public:
    void Vibrate() override { ++vibrations; }
    int vibrations = 0;
};

}  // namespace sb::test
