/*
 * Eases a remembered position toward the target's x and writes it back.
 */
#include "gameplay/CameraFollowerX.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace sb {

void CameraFollowerX::LateUpdate() {
    const Transform* target = _target.Get();
    if (!target) return;
    // Without the upper bound a long frame would overshoot: at _lerpRate 4, 0.5 s gives 2, clamped
    // to 1.
    const float rate = std::clamp(Time().deltaTime * _lerpRate, 0.0f, 1.0f);
    _targetVector.x += (target->Position().x - _targetVector.x) * rate;
    GetTransform().SetPosition(_targetVector);
}

}  // namespace sb
