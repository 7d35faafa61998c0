// The run's frame time: what the scroll, the jumps and the spins advance by each frame. It is the
// engine's run clock (MusicClock), which follows the track's music while it plays, so the picture stays
// with the sound even when the sound card's clock drifts from the frame clock; a world without that
// clock (bare test worlds) uses the frame time.
#pragma once
#include "platform/audio/MusicClock.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace sb {

inline float RunDeltaTime(const Component& component) {
    if (const MusicClock* clock = component.GetWorld().Service<MusicClock>()) return clock->DeltaTime();
    return component.Time().deltaTime;
}

}  // namespace sb
