// Base of the shapes that touch: solid or trigger, an offset from the object's origin, and membership of
// the world's physics while enabled on an active object. Shapes follow their transforms: the step reads
// the world pose every time, so objects moved by game code (a scrolling track) carry their colliders.
// Every enable starts a new "generation": a collider switched off and on again, even between two steps,
// raises its contacts anew.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class Rigidbody;

enum class ColliderKind { Sphere, Box };

class Collider : public Component {
public:
    virtual ColliderKind Kind() const = 0;

    // A trigger reports overlaps (OnTriggerEnter) and never pushes anything.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger) { trigger_ = trigger; }
    // Centre of the shape in the object's local space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }

    // The rigid body this collider belongs to (the nearest enabled one on its object or an ancestor), or
    // nullptr.
    Rigidbody* AttachedBody() const;
    uint32_t Generation() const { return generation_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // AttachedBody with the physics world's current body epoch already at hand.
    Rigidbody* BodyAt(uint64_t epoch) const;
    Vector3 center_;
    bool trigger_ = false;
    uint32_t generation_ = 0;
    int registrySlot_ = -1;
    mutable Ref<Rigidbody> body_;
    mutable uint64_t bodyEpoch_ = ~uint64_t{0};  // the physics world's body epoch body_ was found in
};

}  // namespace sb
