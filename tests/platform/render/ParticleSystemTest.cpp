// Particle systems on the world's Late step: bursts emit their count once per cycle, particles live
// their lifetime, a continuous rate emits rate x time, looping repeats bursts, stopping lets particles
// run out or clears them, the pool caps the count, play/stop reach child systems, and a seeded system
// replays identically.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace sb {
namespace {

ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.bursts = {{0, count}};
    s.lifetimeMin = s.lifetimeMax = lifetime;
    return s;
}

TEST(ParticleSystem, BurstCountAndLifetime) {
    World world;
    auto& ps = world.CreateObject("Fx").Add<ParticleSystem>(Burst(12, 0.5f));
    EXPECT_TRUE(ps.IsPlaying());  // plays on enable
    world.StepFrames(1);
    EXPECT_EQ(12, ps.ParticleCount());
    world.StepFrames(28);  // 29 frames: 0.483 s of age for the first-frame particles
    EXPECT_EQ(12, ps.ParticleCount());
    world.StepFrames(2);
    EXPECT_EQ(0, ps.ParticleCount());
    EXPECT_TRUE(ps.IsPlaying());  // its one-second cycle is still running
    world.StepFrames(30);
    EXPECT_FALSE(ps.IsPlaying());
    world.StepFrames(90);
    EXPECT_EQ(0, ps.ParticleCount());  // a non-looping burst fires once
}

TEST(ParticleSystem, EmissionTable) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        float seconds;
        int expected;
    };
    auto rate = [](float r, bool loop) {
        ParticleSettings s;
        s.rate = r;
        s.looping = loop;
        s.maxParticles = 1000;
        s.lifetimeMin = s.lifetimeMax = 100;
        return s;
    };
    ParticleSettings looped = Burst(3, 100);
    looped.looping = true;
    looped.duration = 0.5f;
    looped.bursts.push_back({0.25f, 2});
    ParticleSettings delayed = Burst(4, 100);
    delayed.startDelay = 0.5f;
    ParticleSettings capped = Burst(50, 100);
    capped.maxParticles = 8;
    ParticleSettings endBurst = Burst(0, 100);
    endBurst.bursts = {{1.0f, 6}};  // exactly at the end of the cycle
    const Case cases[] = {
        {"rate 30 for 1 s (one cycle)", rate(30, false), 1.0f, 30},
        {"rate 30 for 2 s, not looping", rate(30, false), 2.0f, 30},
        {"rate 30 for 2 s, looping", rate(30, true), 2.0f, 60},
        {"looping bursts, 4 cycles", looped, 1.9f, 4 * 5},
        {"start delay not reached", delayed, 0.45f, 0},
        {"start delay passed", delayed, 0.6f, 4},
        {"pool cap", capped, 0.5f, 8},
        {"burst at the cycle's end", endBurst, 1.1f, 6},
    };
    for (const Case& c : cases) {
        World world;
        auto& ps = world.CreateObject("Fx").Add<ParticleSystem>(c.settings);
        world.StepSeconds(c.seconds);
        EXPECT_NEAR(c.expected, ps.ParticleCount(), 1) << c.name;
    }
}

TEST(ParticleSystem, StopLetsParticlesRunOutOrClears) {
    World world;
    ParticleSettings s = Burst(5, 1);
    s.looping = true;
    s.playOnEnable = false;
    auto& ps = world.CreateObject("Fx").Add<ParticleSystem>(s);
    world.StepFrames(5);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(0, ps.ParticleCount());

    ps.Play();
    world.StepFrames(2);
    EXPECT_EQ(5, ps.ParticleCount());
    ps.Stop();
    EXPECT_TRUE(ps.IsPlaying());  // still has live particles
    EXPECT_FALSE(ps.IsEmitting());
    world.StepSeconds(0.5);
    EXPECT_EQ(5, ps.ParticleCount());
    world.StepSeconds(0.6);
    EXPECT_EQ(0, ps.ParticleCount());
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play();
    world.StepFrames(1);
    ps.Stop(true, ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(0, ps.ParticleCount());
    EXPECT_FALSE(ps.IsPlaying());

    // Deactivating the object clears its particles; reactivating plays again only with playOnEnable.
    ps.Emit(3);
    EXPECT_EQ(3, ps.ParticleCount());
    ps.Owner().SetActive(false);
    EXPECT_EQ(0, ps.ParticleCount());
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
    World world;
    ParticleSettings s = Burst(2, 10);
    s.playOnEnable = false;
    GameObject& root = world.CreateObject("Effect");
    auto& top = root.Add<ParticleSystem>(s);
    GameObject& child = world.CreateObject("Sparks", &root.GetTransform());
    auto& mid = child.Add<ParticleSystem>(s);
    auto& deep = world.CreateObject("Glow", &child.GetTransform()).Add<ParticleSystem>(s);
    top.Play();
    EXPECT_TRUE(mid.IsPlaying() && deep.IsPlaying());
    top.Stop(false);
    EXPECT_FALSE(top.IsPlaying());
    EXPECT_TRUE(mid.IsPlaying());
    top.Stop();
    EXPECT_FALSE(mid.IsPlaying() || deep.IsPlaying());
}

TEST(ParticleSystem, MotionGravityColourAndSize) {
    World world;
    ParticleSettings s = Burst(1, 2);
    s.shape = ParticleShape::Cone;
    s.coneAngle = 0;  // straight up
    s.speedMin = s.speedMax = 4;
    s.gravity = {0, -10, 0};
    s.startColor = Color(1, 1, 1, 1);
    s.endColor = Color(1, 1, 1, 0);
    s.sizeMin = s.sizeMax = 2;
    s.endSizeFactor = 0;
    GameObject& go = world.CreateObject("Fx");
    go.GetTransform().SetPosition({3, 1, 0});
    auto& ps = go.Add<ParticleSystem>(s);
    world.StepFrames(1);  // emitted at the emitter
    world.StepSeconds(1.0);
    ASSERT_EQ(1, ps.ParticleCount());
    const Particle& p = ps.Particles()[0];
    // Semi-implicit Euler over 60 steps of v0 = 4, g = -10: close to 1 + 4 - 5 = 0.
    EXPECT_NEAR(0.0f, p.position.y, 0.1f);
    EXPECT_NEAR(3.0f, p.position.x, 1e-4f);
    EXPECT_NEAR(0.5f, p.color.a, 0.01f);  // half its lifetime
    EXPECT_NEAR(1.0f, p.size, 0.02f);
    // World space: moving the emitter leaves the particle where it is.
    go.GetTransform().SetPosition({-50, 0, 0});
    world.StepFrames(1);
    EXPECT_NEAR(3.0f, ps.Particles()[0].position.x, 1e-4f);
}

TEST(ParticleSystem, SeededSystemsReplayIdentically) {
    ParticleSettings s = Burst(20, 3);
    s.seed = 1234;
    s.speedMin = 1;
    s.speedMax = 5;
    s.shapeRadius = 1;
    auto run = [&](uint64_t worldSeed) {
        World world(std::make_unique<VirtualClock>(), worldSeed);
        auto& ps = world.CreateObject("Fx").Add<ParticleSystem>(s);
        world.StepFrames(30);
        std::vector<Vector3> out;
        for (const Particle& p : ps.Particles())
            out.push_back(p.position);
        ps.Stop(true, ParticleStop::StopEmittingAndClear);
        ps.Play();  // re-seeded: the second play looks like the first
        world.StepFrames(30);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], ps.Particles()[i].position);
        return out;
    };
    EXPECT_EQ(run(1), run(99));  // independent of the world's generator
}

}  // namespace
}  // namespace sb
