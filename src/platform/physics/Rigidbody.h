// A body the physics step moves: velocity (world units per second), angular velocity (degrees per
// second about the world axes), gravity, and per-axis freezes of position and rotation. The body's pose
// is its object's transform, read at every step, so game code may also place it directly. A kinematic
// body is never moved by the step (game code moves it) but its colliders still raise contacts; so does
// a fully frozen one. Colliders on the same object or on descendants belong to the body.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace sb {

class Rigidbody final : public Component {
public:
    Vector3 Velocity() const { return velocity_; }
    // Components along frozen position axes are dropped (they read back as 0).
    void SetVelocity(Vector3 v) { velocity_ = MaskPosition(v); }
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 degreesPerSecond) { angularVelocity_ = MaskRotation(degreesPerSecond); }

    RigidbodyConstraints Constraints() const { return constraints_; }
    // Freezing an axis also zeroes the velocity along it.
    void SetConstraints(RigidbodyConstraints c);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool on) { kinematic_ = on; }

    // Moved by the step at all (not kinematic).
    bool IsDynamic() const { return !kinematic_; }
    // `v` with the components of frozen position axes set to 0.
    Vector3 MaskPosition(Vector3 v) const;
    Vector3 MaskRotation(Vector3 v) const;

    std::string_view TypeName() const override { return "Rigidbody"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool useGravity_ = true;
    bool kinematic_ = false;
    int registrySlot_ = -1;
};

}  // namespace sb
