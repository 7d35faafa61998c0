/*
 * Starts the ride when the ball lands.
 */
#include "gameplay/PlatformMoved.h"

#include "gameplay/PlatformRider.h"
#include "platform/tween/TransformTweens.h"

namespace sb {

void PlatformMoved::SetJumpTrigger(PlatformRider& rider) {
    StopSway();
    rider.SetPlatformMoved(*this);
    // Follows the handover because local zero has to be measured from the ball, the new parent.
    tweens::MoveLocalTo(GetTransform(), Vector3::Zero(), kSlideUnderDuration);
}

}  // namespace sb
