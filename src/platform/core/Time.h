// Frame timing as game code reads it. Scaled values follow `timeScale` (which exists but the game never
// changes); unscaled and real values do not.
#pragma once
#include <cstdint>

namespace sb {

struct FrameTime {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled game clock: seconds since start
    double unscaledTime = 0;      // unscaled seconds since start
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;  // number of the current frame (the first is 1; 0 before any)
    float timeScale = 1;
    float maximumDeltaTime = 0.25f;  // a stall never becomes one huge step
    float fixedDeltaTime = 1.0f / 60.0f;
    int targetFrameRate = -1;  // -1: as fast as the backend goes
    bool vSync = true;
};

}  // namespace sb
