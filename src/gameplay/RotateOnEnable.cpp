/*
 * Starts one endless tween on the object's own transform, so no per-frame code is needed here.
 */
#include "gameplay/RotateOnEnable.h"

#include "platform/tween/TransformTweens.h"

namespace sb {

void RotateOnEnable::Start() {
    tweens::RotateBy(GetTransform(), Vector3{0, 0, 1}, -360.0f, kTurnSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(kEndlessLoops, LoopType::Restart);
}

}  // namespace sb
