#include "ui/framework/LoadingSpinner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"

namespace sb {

void LoadingSpinner::OnEnable() {
    // Clockwise on screen: a negative turn about the axis pointing out of the screen.
    tweens::RotateBy(GetTransform(), {0, 0, 1}, -360.0f, secondsPerTurn_)
        .SetEase(Ease::Linear)
        .SetLoops(kEndlessLoops, LoopType::Restart)
        .SetIgnoreTimeScale();
}

void LoadingSpinner::OnDisable() {
    if (TweenEngine* engine = TweenEngine::Of(GetWorld())) engine->KillTweensOf(GetTransform());
}

}  // namespace sb
