/*
 * Ties colliders to the world's physics as they are enabled and disabled, and caches which body
 * each belongs to until the body epoch changes.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sb {

Rigidbody* Collider::AttachedBody() const {
    const PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    return BodyAt(physics ? physics->BodyEpoch() : 0);
}

Rigidbody* Collider::BodyAt(uint64_t epoch) const {
    if (epoch != bodyEpoch_) {
        // Bodies came or went since the last look: find the nearest enabled one up the hierarchy.
        Rigidbody* found = nullptr;
        // A disabled body does not end the walk; an enabled one further up can still be found.
        for (const Transform* t = &GetTransform(); t && !found; t = t->Parent())
            if (auto* rb = t->Owner().Find<Rigidbody>(); rb && rb->IsActiveAndEnabled()) found = rb;
        body_ = Ref<Rigidbody>(found);
        bodyEpoch_ = epoch;
    }
    return body_.Get();
}

void Collider::OnEnable() {
    ++generation_;
    PhysicsWorld::Of(GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
    // Looks the service up instead of calling Of, so disabling never creates a physics world.
    if (auto* physics = GetWorld().Service<PhysicsWorld>()) physics->RemoveCollider(*this);
}

}  // namespace sb
