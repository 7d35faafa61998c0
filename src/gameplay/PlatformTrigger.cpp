/*
 * Starts the jump at a slide's end and stretches the slide's body to reach it.
 */
#include "gameplay/PlatformTrigger.h"

#include "gameplay/PlatformRider.h"

namespace sb {

void PlatformTrigger::SetJumpTrigger(PlatformRider& rider) {
    rider.SimpleJump();
}

void PlatformTrigger::SetTileScale() {
    Transform* body = ScaleTransform.Get();
    if (!body) return;
    const Transform* parent = GetTransform().Parent();
    const float parentZ = parent ? parent->Position().z : 0.0f;
    Vector3 scale = body->LocalScale();
    // A trigger 6 units past its parent gives 6 - 0.5 + 1 = 6.5.
    scale.z = (GetTransform().Position().z - parentZ - 0.5f) + 1.0f;
    body->SetLocalScale(scale);
}

}  // namespace sb
