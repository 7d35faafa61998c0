/*
 * Moves bodies and reports new touches on each fixed step. A step integrates velocities, takes a
 * world-space snapshot of the registered colliders, tests pairs and pushes solid ones apart, and
 * calls the game's handlers last. Events are queued during the pair test, so handlers do not run
 * while the shape list is being walked. The sorted pair list kept from the previous step tells a
 * new contact from a lasting one, and the body epoch tells colliders when their cached body must
 * be looked up again.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sb {

namespace {

float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // The callback captures a bare `this`, so the destructor has to remove the system before the
    // object goes away.
    system_ = world_.AddSystem(FramePhase::Fixed, [this](World&, float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(system_);
}

// Creates the service on first use, so the first collider to be enabled is enough to start physics
// in a world.
PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* p = world.Service<PhysicsWorld>()) return *p;
    return world.InstallService(std::make_unique<PhysicsWorld>(world));
}

void PhysicsWorld::AddCollider(Collider& c) {
    colliders_.Add(c, c.registrySlot_);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
    colliders_.Remove(c.registrySlot_);
}
void PhysicsWorld::AddBody(Rigidbody& b) {
    bodies_.Add(b, b.registrySlot_);
    // Makes the cached body of every collider stale, since this one may now be the nearest for
    // some of them. RemoveBody does the same for the opposite reason.
    ++bodyEpoch_;
}
void PhysicsWorld::RemoveBody(Rigidbody& b) {
    bodies_.Remove(b.registrySlot_);
    ++bodyEpoch_;
}

void PhysicsWorld::Step(float dt) {
    // Written this way round, the test also turns away NaN. A skipped step leaves previous_ as it
    // was, so lasting contacts are not raised again afterwards.
    if (!(dt > 0)) return;
    Integrate(dt);
    BuildShapes();
    FindContacts();
    Deliver();
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* rb : bodies_.Items()) {
        if (!rb->IsDynamic()) continue;
        // Velocity changes before position, so the new speed already counts in this step: with
        // gravity -10 and dt 0.02, a resting body gets -0.2 and moves -0.004.
        if (rb->useGravity_) rb->velocity_ += gravity_ * dt;
        // Masking after gravity keeps a frozen axis from building up speed that would be released
        // once it is unfrozen.
        rb->velocity_ = rb->MaskPosition(rb->velocity_);
        rb->angularVelocity_ = rb->MaskRotation(rb->angularVelocity_);
        Transform& t = rb->GetTransform();
        if (rb->velocity_.SqrLength() > 0) t.SetPosition(t.Position() + rb->velocity_ * dt);
        const float speed = rb->angularVelocity_.Length();
        // The check also guards the division that turns the angular velocity into a unit axis.
        if (speed > 0)
            t.SetRotation((Quaternion::AngleAxis(speed * dt, rb->angularVelocity_ / speed) * t.Rotation())
                              .Normalized());
    }
}

void PhysicsWorld::UpdateShape(Shape& s) const {
    const Transform& t = s.collider->GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 center = t.TransformPoint(s.collider->Center());
    if (s.kind == ColliderKind::Sphere) {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, -3, 2) becomes 1.5.
        s.sphere = {center, static_cast<const SphereCollider*>(s.collider)->Radius() * MaxAbs(scale)};
        s.bounds = BoundsOf(s.sphere);
    } else {
        const Vector3 size = static_cast<const BoxCollider*>(s.collider)->Size();
        // Half extents must not be negative, hence Abs for mirrored objects: size 2 on an axis
        // scaled by -3 gives 3.
        s.box = {center, t.Rotation(), Vector3::Scale(size * 0.5f, Abs(scale))};
        s.bounds = BoundsOf(s.box);
    }
}

void PhysicsWorld::BuildShapes() {
    shapes_.clear();
    for (Collider* c : colliders_.Items()) {
        // Passing the epoch directly saves each collider a service lookup.
        Shape s{c, c->BodyAt(bodyEpoch_), c->Kind(), {}, {}, {}};
        UpdateShape(s);
        shapes_.push_back(s);
    }
}

// The normal points from b towards a, which Resolve and Deliver both rely on. SphereVsBox takes
// the sphere first, so a box in first place means swapped arguments and a flipped normal.
Overlap PhysicsWorld::Test(const Shape& a, const Shape& b) const {
    if (a.kind == ColliderKind::Sphere && b.kind == ColliderKind::Sphere)
        return SphereVsSphere(a.sphere, b.sphere);
    if (a.kind == ColliderKind::Sphere) return SphereVsBox(a.sphere, b.box);
    if (b.kind == ColliderKind::Sphere) {
        Overlap o = SphereVsBox(b.sphere, a.box);
        o.normal = -o.normal;  // the point (on the box) is a point of the contact either way
        return o;
    }
    return BoxVsBox(a.box, b.box);
}

// Two dynamic bodies each undo half the depth; a single one undoes all of it. Depths of zero or
// less are near touches, which are reported but need no push.
void PhysicsWorld::Resolve(Shape& a, Shape& b, const Overlap& o) {
    if (o.depth <= 0) return;
    Rigidbody* ra = a.body && a.body->IsDynamic() ? a.body : nullptr;
    Rigidbody* rb = b.body && b.body->IsDynamic() ? b.body : nullptr;
    if (!ra && !rb) return;
    const float shareA = ra && rb ? 0.5f : 1.0f;
    // Pushes one body along its free axes far enough to undo `depth` along `n`.
    auto push = [this](Rigidbody& body, Shape& shape, Vector3 n, float depth) {
        const Vector3 free = body.MaskPosition(n);
        const float along = free.Length();
        if (along < 1e-4f) return;  // every axis that would help is frozen
        const Vector3 dir = free / along;
        const float cosine = Vector3::Dot(n, dir);
        if (cosine < 0.2f) return;  // nearly sideways to the surface: leave it
        Transform& t = body.GetTransform();
        // Dividing by the cosine makes up for a slanted path. With n = (0.6, 0.8, 0) and x frozen,
        // dir is (0, 1, 0) and the cosine 0.8, so a depth of 0.08 needs a move of 0.1.
        t.SetPosition(t.Position() + dir * (depth / cosine));
        const float into = Vector3::Dot(body.velocity_, n);
        // Removes only the part of the velocity that runs into the surface; sliding along it and
        // moving away are kept.
        if (into < 0) body.velocity_ = body.MaskPosition(body.velocity_ - n * into);
        UpdateShape(shape);
        // Other colliders of the same body moved too.
        for (Shape& s : shapes_)
            if (&s != &shape && s.body == &body) UpdateShape(s);
    };
    if (ra) push(*ra, a, o.normal, o.depth * shareA);
    if (rb) push(*rb, b, -o.normal, o.depth * (1.0f - (ra ? shareA : 0.0f)));
}

void PhysicsWorld::FindContacts() {
    current_.clear();
    events_.clear();
    const size_t n = shapes_.size();
    for (size_t i = 0; i < n; ++i) {
        // A pair needs at least one body, and a pair with just one is found from that body's side.
        if (!shapes_[i].body) continue;
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            Shape& a = shapes_[i];
            Shape& b = shapes_[j];
            if (b.body == a.body) continue;  // one body's own colliders
            if (b.body && j < i) continue;   // both have bodies: tested once, from the lower index
            if (!a.bounds.Touches(b.bounds, kContactSkin)) continue;
            const Overlap o = Test(a, b);
            // A negative depth is a gap. Gaps within the skin still count, so a pair just pushed
            // apart does not lose its contact and raise it again.
            if (o.depth < -kContactSkin) continue;
            const bool trigger = a.collider->IsTrigger() || b.collider->IsTrigger();
            if (!trigger) Resolve(a, b, o);
            const Collider* ca = a.collider;
            const Collider* cb = b.collider;
            // Ordering by id gives a pair the same key whichever collider comes first. The
            // generations in it make a re-enabled collider's key new.
            const bool swap = ca->Id() > cb->Id();
            const PairKey key = swap ? PairKey{cb->Id(), ca->Id(), cb->Generation(), ca->Generation()}
                                     : PairKey{ca->Id(), cb->Id(), ca->Generation(), cb->Generation()};
            current_.push_back(key);
            if (!std::binary_search(previous_.begin(), previous_.end(), key))
                events_.push_back({Ref<Collider>(a.collider), Ref<Collider>(b.collider), o, trigger});
        }
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    // The sorted list becomes the next step's previous_, where the binary search depends on that
    // order.
    std::swap(current_, previous_);
}

void PhysicsWorld::DeliverTo(GameObject& target, const Contact& contact, bool trigger) {
    receivers_.clear();
    target.FindAll<Component>(receivers_);
    for (Component* c : receivers_) {
        // Checked for each component in turn, because a handler called just before may have
        // disabled or destroyed the next one.
        if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
        if (trigger)
            c->OnTriggerEnter(contact);
        else
            c->OnContactEnter(contact);
    }
}

void PhysicsWorld::Deliver() {
    for (const Event& e : events_) {
        // A callback earlier in this step may have switched a collider off or destroyed its object.
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        GameObject& oa = a->Owner();
        GameObject& ob = b->Owner();
        const Contact forA{Ref<GameObject>(&ob), Ref<Component>(b), e.overlap.point, e.overlap.normal,
                           e.trigger};
        const Contact forB{Ref<GameObject>(&oa), Ref<Component>(a), e.overlap.point, -e.overlap.normal,
                           e.trigger};
        Rigidbody* bodyA = a->BodyAt(bodyEpoch_);
        Rigidbody* bodyB = b->BodyAt(bodyEpoch_);
        // The body's object hears its colliders' contacts too, once.
        GameObject* extraA = bodyA && &bodyA->Owner() != &oa ? &bodyA->Owner() : nullptr;
        GameObject* extraB = bodyB && &bodyB->Owner() != &ob ? &bodyB->Owner() : nullptr;
        DeliverTo(oa, forA, e.trigger);
        if (extraA) DeliverTo(*extraA, forA, e.trigger);
        // Handlers on the first side may have destroyed either collider, so both references are
        // resolved again before the second side is told.
        if (!e.b.Get() || !e.a.Get()) continue;
        DeliverTo(ob, forB, e.trigger);
        if (extraB) DeliverTo(*extraB, forB, e.trigger);
    }
}

}  // namespace sb
