// The physics of one world (a World service, installed by `Of(world)` on first use with its step in
// FramePhase::Fixed). Each fixed step, in this order:
//   1. integrate  every enabled, non-kinematic body: gravity into the velocity, then the velocity and
//                 angular velocity into its transform, frozen axes untouched
//   2. shapes     every enabled collider's world shape, read from its transform
//   3. contacts   every pair with a body on at least one side (and not both on the same body) is
//                 tested; solid pairs push the dynamic side(s) out along the contact normal, on their
//                 free axes, and drop the velocity into the surface (no bounce, no friction)
//   4. callbacks  pairs touching now that did not touch in the previous step raise OnContactEnter or,
//                 when either collider is a trigger, OnTriggerEnter, on the enabled components of both
//                 colliders' objects (and of their bodies' objects), in the order the pairs were found
// Pairs are identified by collider and enable generation, so a collider switched off and on, or a body
// that leaves a trigger and comes back, raises a new contact. The step is deterministic: the same
// scene and inputs give the same state. Scratch lists keep their capacity, so steady steps allocate
// nothing.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/core/DenseList.h"

#include "platform/core/Contact.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shapes.h"

namespace sb {

class Rigidbody;

class PhysicsWorld final : public EngineService {
public:
    // Two shapes closer than this count as touching (so a body resting on a surface stays in contact).
    static constexpr float kContactSkin = 1e-3f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    static PhysicsWorld& Of(World& world);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }

    // One fixed step of `dt` seconds (the Fixed system calls it; tests may too).
    void Step(float dt);

    size_t ColliderCount() const { return colliders_.Size(); }
    size_t BodyCount() const { return bodies_.Size(); }
    // Pairs touching after the last step.
    size_t TouchingPairCount() const { return previous_.size(); }
    // Changes whenever a body is enabled or disabled (colliders re-find their body then).
    uint64_t BodyEpoch() const { return bodyEpoch_; }

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);

private:
    struct Shape {
        Collider* collider;
        Rigidbody* body;
        ColliderKind kind;
        WorldSphere sphere;
        WorldBox box;
        Aabb bounds;
    };
    struct PairKey {
        uint64_t a, b;  // collider ids, a < b
        uint32_t genA, genB;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Event {
        Ref<Collider> a, b;
        Overlap overlap;  // normal from b toward a
        bool trigger;
    };

    void Integrate(float dt);
    void BuildShapes();
    void UpdateShape(Shape& s) const;
    Overlap Test(const Shape& a, const Shape& b) const;
    void Resolve(Shape& a, Shape& b, const Overlap& o);
    void FindContacts();
    void Deliver();
    void DeliverTo(GameObject& target, const Contact& contact, bool trigger);

    World& world_;
    World::SystemId system_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
    DenseList<Collider> colliders_;
    DenseList<Rigidbody> bodies_;
    uint64_t bodyEpoch_ = 1;
    std::vector<Shape> shapes_;
    std::vector<PairKey> current_, previous_;
    std::vector<Event> events_;
    std::vector<Component*> receivers_;
};

}  // namespace sb
