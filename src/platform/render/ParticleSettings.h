// What a particle system emits and how its particles move: timing (duration, looping, start delay),
// emission (a continuous rate and timed bursts), the start values of each particle (picked uniformly
// between a minimum and a maximum), their change over a lifetime, the emitter shape and the space the
// particles live in. Plain data; `ParticleSystem` runs it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace sb {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 1;
};

enum class ParticleShape {
    Point,   // every particle starts at the emitter, moving in a random direction
    Sphere,  // starts inside a sphere of `shapeRadius`, moving outward
    Cone,    // starts on a disc of `shapeRadius`, moving along the emitter's up axis within `coneAngle`
};

enum class ParticleSpace {
    World,  // particles stay where they were emitted when the emitter moves
    Local,  // particles ride along with the emitter (positions are in its local space)
};

struct ParticleSettings {
    float duration = 1.0f;  // length of one emission cycle, seconds
    bool looping = false;
    bool playOnEnable = true;
    float startDelay = 0.0f;

    float rate = 0.0f;                  // particles per second while emitting
    std::vector<ParticleBurst> bursts;  // in each cycle
    int maxParticles = 64;              // the pool size; emission beyond it is dropped

    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 1.0f;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at the end of a lifetime (linear in between)
    float endSizeFactor = 1.0f;       // size at the end of a lifetime relative to the start
    Vector3 gravity{0, 0, 0};         // acceleration, world units per second squared
    float drag = 0.0f;                // fraction of the speed lost per second

    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;  // degrees from the axis
    ParticleSpace space = ParticleSpace::World;

    // 0: draw from the world's random numbers; otherwise an own generator, re-seeded at every Play so
    // each play of the effect looks the same.
    uint64_t seed = 0;
};

// One live particle. Position and velocity are in world space or the emitter's local space (see
// ParticleSpace); colour and size are the current values.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 0;
    float startSize = 0;
    float age = 0;
    float lifetime = 1;
};

}  // namespace sb
