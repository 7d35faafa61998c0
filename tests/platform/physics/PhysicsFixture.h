// Shared scene pieces of the physics tests: a world, bodies and boxes, and a component that records
// the contacts its object hears.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sb::test {

// Counts the enter callbacks by kind. Both kinds write to last, so after a mix of contacts and
// triggers it holds whichever came latest.
class ContactRecorder final : public Component {
public:
    int contacts = 0;
    int triggers = 0;
    Contact last;
    void OnContactEnter(const Contact& c) override {
        ++contacts;
        last = c;
    }
    void OnTriggerEnter(const Contact& c) override {
        ++triggers;
        last = c;
    }
};

struct PhysicsFixture : ::testing::Test {
    World world;
    // Bound from world, so world must stay declared above it: members are initialised in
    // declaration order.
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    struct Ball {
        GameObject* go;
        Rigidbody* body;
        SphereCollider* collider;
        ContactRecorder* recorder;
        Transform& T() const { return go->GetTransform(); }
    };

    // The pointers in the returned Ball are borrowed; nothing here frees them. The recorder is
    // added to the same object as the body and collider, because it records what its own object
    // hears.
    Ball MakeBall(Vector3 at, float radius = 0.5f, RigidbodyConstraints c = RigidbodyConstraints::None) {
        GameObject& go = world.CreateObject("Ball");
        go.GetTransform().SetPosition(at);
        Rigidbody& rb = go.Add<Rigidbody>();
        rb.SetConstraints(c);
        auto& col = go.Add<SphereCollider>(radius);
        auto& rec = go.Add<ContactRecorder>();
        return {&go, &rb, &col, &rec};
    }

    struct Box {
        GameObject* go;
        BoxCollider* collider;
        ContactRecorder* recorder;
    };

    // Unlike MakeBall, this adds no Rigidbody. The size goes straight to BoxCollider, while
    // WorldBox in the shape tests takes half extents.
    Box MakeBox(Vector3 center, Vector3 size, bool trigger = false, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject(trigger ? "Trigger" : "Box", parent);
        go.GetTransform().SetPosition(center);
        auto& col = go.Add<BoxCollider>(size);
        col.SetTrigger(trigger);
        auto& rec = go.Add<ContactRecorder>();
        return {&go, &col, &rec};
    }
};

// FNV-1a over the raw bytes of positions, rotations and velocities.
class StateHash {
public:
    // The hash runs on across calls, so the same values added in another order give another
    // result. Bytes are compared, not numbers: 0.0f and -0.0f are equal as floats but hash
    // differently.
    void Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    void Add(Vector3 v) { Add(&v, sizeof v); }
    void Add(Quaternion q) { Add(&q, sizeof q); }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace sb::test
