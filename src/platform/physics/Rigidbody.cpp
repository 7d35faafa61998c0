/*
 * Keeps a body's stored velocities free of components along frozen axes, and registers the body
 * with its world's PhysicsWorld while it is enabled.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    // Stored first, because both masks below read constraints_.
    constraints_ = c;
    velocity_ = MaskPosition(velocity_);
    angularVelocity_ = MaskRotation(angularVelocity_);
}

Vector3 Rigidbody::MaskPosition(Vector3 v) const {
    using RC = RigidbodyConstraints;
    return {HasAll(constraints_, RC::FreezePositionX) ? 0.0f : v.x,
            HasAll(constraints_, RC::FreezePositionY) ? 0.0f : v.y,
            HasAll(constraints_, RC::FreezePositionZ) ? 0.0f : v.z};
}

Vector3 Rigidbody::MaskRotation(Vector3 v) const {
    using RC = RigidbodyConstraints;
    return {HasAll(constraints_, RC::FreezeRotationX) ? 0.0f : v.x,
            HasAll(constraints_, RC::FreezeRotationY) ? 0.0f : v.y,
            HasAll(constraints_, RC::FreezeRotationZ) ? 0.0f : v.z};
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetWorld()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks the service up instead of calling Of, which would install physics in a world that has
    // none just to remove a body.
    if (auto* physics = GetWorld().Service<PhysicsWorld>()) physics->RemoveBody(*this);
}

}  // namespace sb
