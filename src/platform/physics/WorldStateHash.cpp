/*
 * Folds the objects of a world into one 64-bit number, byte by byte, so both the values and their
 * order count. The Add overloads share the running hash_, and WorldStateHash feeds them a fixed
 * sequence of fields per object; changing that sequence makes hashes stored earlier useless for
 * comparison.
 */
#include "platform/physics/WorldStateHash.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace sb {

void StateHasher::Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Shifting takes the lowest byte first whatever the machine's byte order.
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;  // FNV-1a prime
    }
}

void StateHasher::Add(float value) {
    uint32_t bits = 0;  // the float's bit pattern (std::bit_cast is missing from the browser's library)
    std::memcpy(&bits, &value, sizeof bits);
    // Bits are stricter than ==: 0.0 and -0.0 hash differently.
    Add(static_cast<uint64_t>(bits));
}

void StateHasher::Add(std::string_view text) {
    for (char c : text) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
    // The length marks where a text ends, so "ab" then "c" feeds other bytes than "a" then "bc".
    Add(static_cast<uint64_t>(text.size()));
}

uint64_t WorldStateHash(const World& world) {
    return WorldStateHash(world, {});
}

uint64_t WorldStateHash(const World& world, const std::function<bool(const GameObject&)>& leaveOut) {
    StateHasher h;
    world.ForEachObject([&h, &leaveOut](const GameObject& o) {
        // An empty leaveOut, as the shorter overload passes, must not be called: std::function
        // would throw.
        if (o.IsDestroyPending() || (leaveOut && leaveOut(o))) return;
        h.Add(o.Name());
        h.Add(static_cast<uint64_t>(o.ActiveInHierarchy()));
        const Transform& t = o.GetTransform();
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        const Vector3 s = t.LocalScale();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z})
            h.Add(f);
        if (const Rigidbody* body = o.Find<Rigidbody>()) {
            const Vector3 v = body->Velocity();
            const Vector3 w = body->AngularVelocity();
            for (float f : {v.x, v.y, v.z, w.x, w.y, w.z})
                h.Add(f);
        }
    });
    return h.Value();
}

}  // namespace sb
