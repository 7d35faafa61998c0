/*
 * Runs a pool of particles through timed emission cycles. Play, Stop and Clear change the shared
 * flags and clocks on one system or on its whole subtree, and Simulate does the work of a frame.
 * It first ages and moves the live particles, then cuts the rest of the step into slices of the
 * cycle. EmitInCycle turns each slice into particle counts, and SpawnOne draws the start values.
 * The settings must pass through SetSettings first, because the later steps rely on its limits and
 * its reserved pool.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace sb {

namespace {

constexpr int kMaxPool = 100000;
constexpr float kMinDuration = 1e-3f;

template <class Fn>
void VisitChildSystems(GameObject& go, Fn& fn) {
    // Walks depth first, a parent before its children, and goes on down through objects that have
    // no particle system themselves.
    for (Transform* child : go.GetTransform().Children()) {
        GameObject& c = child->Owner();
        if (auto* ps = c.Find<ParticleSystem>()) fn(*ps);
        VisitChildSystems(c, fn);
    }
}

// NaN, either infinity and values at or below `lo` all become `lo`, so an infinite rate turns into
// 0, not into a maximum.
float Sane(float v, float lo) {
    return std::isfinite(v) && v > lo ? v : lo;
}

}  // namespace

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    fn(*this);
    if (withChildren) VisitChildSystems(Owner(), fn);
}

void ParticleSystem::SetSettings(ParticleSettings s) {
    s.duration = Sane(s.duration, kMinDuration);
    s.startDelay = Sane(s.startDelay, 0.0f);
    s.rate = Sane(s.rate, 0.0f);
    s.maxParticles = std::clamp(s.maxParticles, 0, kMaxPool);
    s.lifetimeMin = Sane(s.lifetimeMin, 0.0f);
    s.lifetimeMax = Sane(s.lifetimeMax, 0.0f);
    s.drag = Sane(s.drag, 0.0f);
    s.shapeRadius = Sane(s.shapeRadius, 0.0f);
    for (ParticleBurst& b : s.bursts)
        b.count = std::clamp(b.count, 0, kMaxPool);
    // A stable sort keeps bursts with the same time in the order they were listed.
    std::stable_sort(s.bursts.begin(), s.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    settings_ = std::move(s);
    if (particles_.size() > static_cast<size_t>(settings_.maxParticles))
        particles_.resize(static_cast<size_t>(settings_.maxParticles));
    particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStop how) {
    ForEach(withChildren, [how](ParticleSystem& p) { p.StopSelf(how); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // During emission the system stays playing, since its cycle goes on without the cleared
        // particles.
        if (!p.emitting_) p.playing_ = false;
    });
}

// Restarting after emission has ended keeps particles that are still alive; they finish alongside
// the new cycle.
void ParticleSystem::PlaySelf() {
    if (emitting_) return;  // already running its cycle
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = settings_.startDelay;
    if (settings_.seed != 0) ownRandom_.Seed(settings_.seed);
}

void ParticleSystem::StopSelf(ParticleStop how) {
    emitting_ = false;
    delayLeft_ = 0;
    if (how == ParticleStop::StopEmittingAndClear) particles_.clear();
    // With particles left the system still counts as playing, so Simulate keeps moving them and
    // drops the flag once the last one dies.
    playing_ = !particles_.empty();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
    // Simulate returns early unless this flag is set, so particles emitted by hand on a stopped
    // system would freeze without it.
    if (!particles_.empty()) playing_ = true;
}

Random& ParticleSystem::Rng() {
    return settings_.seed != 0 ? ownRandom_ : GetWorld().GetRandom();
}

// Draws points in a cube and keeps those inside the unit ball, so directions do not favour the
// cube's corners. Points too near the centre are rejected before the division, and after 16 misses
// the result is straight up.
Vector3 ParticleSystem::RandomUnitVector() {
    Random& r = Rng();
    for (int i = 0; i < 16; ++i) {
        const Vector3 v{r.RangeFloat(-1, 1), r.RangeFloat(-1, 1), r.RangeFloat(-1, 1)};
        const float sq = v.SqrLength();
        if (sq > 1e-4f && sq <= 1.0f) return v / std::sqrt(sq);
    }
    return Vector3::Up();
}

void ParticleSystem::SpawnOne() {
    // A full pool returns before any random draw, so dropped particles do not advance the
    // generator.
    if (particles_.size() >= static_cast<size_t>(settings_.maxParticles)) return;
    Random& r = Rng();
    const ParticleSettings& s = settings_;
    Vector3 pos, dir;
    switch (s.shape) {
        case ParticleShape::Point:
            dir = RandomUnitVector();
            break;
        case ParticleShape::Sphere:
            dir = RandomUnitVector();
            pos = dir * (s.shapeRadius * r.Value01());
            break;
        case ParticleShape::Cone: {
            const float tilt = r.RangeFloat(0, Clamp(s.coneAngle, 0, 180)) * kDegToRad;
            const float around = r.RangeFloat(0, 2 * kPi);
            // The same `around` angle sets the direction and the start point, so particles lean
            // away from the axis.
            dir = {std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
            // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, which encloses a quarter of the area.
            const float rad = s.shapeRadius * std::sqrt(r.Value01());
            pos = {rad * std::cos(around), 0, rad * std::sin(around)};
            break;
        }
    }
    Particle p;
    p.lifetime = r.RangeFloat(s.lifetimeMin, s.lifetimeMax);
    const float speed = r.RangeFloat(s.speedMin, s.speedMax);
    p.startSize = p.size = r.RangeFloat(s.sizeMin, s.sizeMax);
    p.color = s.startColor;
    p.velocity = dir * speed;
    p.position = pos;
    if (s.space == ParticleSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        // Velocity is only rotated, so the object's scale does not change the speed.
        p.velocity = t.Rotation() * p.velocity;
    }
    if (p.lifetime <= 0) return;  // a zero lifetime dies before it is ever drawn
    particles_.push_back(p);      // within the reserved pool: no allocation
}

// Slices include their start but not their end, so a burst on a shared boundary fires once. With a
// duration of 1 and slices 0 to 0.5 and 0.5 to 1, a burst at 0.5 fires in the second; one at 1
// does too, because the last slice includes its end.
void ParticleSystem::EmitInCycle(float from, float to) {
    const bool cycleEnd = to >= settings_.duration;
    for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= from && (b.time < to || (cycleEnd && b.time <= settings_.duration))) Emit(b.count);
    if (settings_.rate > 0) {
        // At 10 per second and steps of 0.016 the carry grows by 0.16; the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        rateCarry_ += settings_.rate * (to - from);
        const int n = static_cast<int>(std::floor(rateCarry_));
        rateCarry_ -= float(n);
        Emit(n);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || !(dt > 0)) return;
    // Age and move what is alive.
    const ParticleSettings& s = settings_;
    Vector3 gravity = s.gravity;
    // Local particles need the world gravity turned into the emitter's space, or a tilted emitter
    // would bend their fall.
    if (s.space == ParticleSpace::Local) gravity = GetTransform().Rotation().Inverse() * gravity;
    // The clamp makes a long step stop a particle instead of reversing it: drag 2 over 0.1 seconds
    // keeps 0.8, over 1 second keeps 0.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is still stepped
            // this frame. Particle order is not preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = Color::Lerp(s.startColor, s.endColor, t);
        p.size = p.startSize * Lerp(1.0f, s.endSizeFactor, t);
        ++i;
    }
    // Emit for this frame's share of the cycle.
    if (emitting_) {
        float step = dt;
        // A delay that ends mid-step leaves the remainder for emission: 0.1 seconds with 0.04 of
        // delay left emits over 0.06.
        if (delayLeft_ > 0) {
            const float used = std::min(step, delayLeft_);
            delayLeft_ -= used;
            step -= used;
        }
        // Splits the step at cycle ends: at time 0.9 of a looping 1 second cycle, a step of 0.3
        // emits over 0.9 to 1, then 0 to 0.2. The guard bounds the number of slices.
        for (int guard = 0; step > 0 && emitting_ && guard < 100000; ++guard) {
            const float run = std::min(step, s.duration - time_);
            EmitInCycle(time_, time_ + run);
            time_ += run;
            step -= run;
            if (time_ >= s.duration) {
                if (s.looping)
                    time_ = 0;
                else
                    emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(GetWorld()).AddParticleSystem(*this, registrySlot_);
    if (settings_.playOnEnable) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (auto* registry = GetWorld().Service<RenderRegistry>()) registry->RemoveParticleSystem(registrySlot_);
    StopSelf(ParticleStop::StopEmittingAndClear);
}

}  // namespace sb
