// How bodies move: a freed sphere falls, rests on a solid box, slides off its edge, falls through a
// trigger; frozen axes and kinematic bodies stay where game code puts them; the result is the same
// for the same inputs (state hash after N steps); steady steps allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Random.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace sb::test {
namespace {

using RC = RigidbodyConstraints;
// Leaves only motion along y to the simulation. Game code can still move such a ball sideways
// through its transform, as two of the cases below do.
constexpr RC kFallingFree = RC::FreezePositionX | RC::FreezePositionZ | RC::FreezeRotation;

// One run of the scenario: a ball of radius 0.5 starts at y = 2, with or without a floor and a
// trigger below it, and is checked after three seconds.
struct MotionCase {
    std::string name;
    RC constraints;
    bool kinematic;
    bool floor;    // a solid box with its top at y = 0, x in -2..2
    bool trigger;  // a trigger slab at y = -6
    std::function<void(PhysicsFixture::Ball&, World&)> script;  // runs after one second of settling
    float expectY;  // ball height after 3 s (tolerance 0.05), or NaN for "below -3"
    float expectX;
    // Counts enter callbacks over the whole run, not steps spent touching, so a ball that lands
    // and rests has 1.
    int contacts;
    int triggers;
};

class BodyMotion : public PhysicsFixture, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(BodyMotion, Scenario) {
    const MotionCase& c = GetParam();
    // Value-initialised because either box may be absent; their recorders are read only under the
    // same flags that create them.
    Box floor{}, trap{};
    // The top lies at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    if (c.floor) floor = MakeBox({0, -0.5f, 0}, {4, 1, 4});
    if (c.trigger) trap = MakeBox({0, -6, 0}, {20, 1, 20}, true);
    Ball ball = MakeBall({0, 2, 0}, 0.5f, c.constraints);
    ball.body->SetKinematic(c.kinematic);
    world.StepSeconds(1.0);
    // By now a ball above the floor is expected to have landed, so scripts that push or move it
    // start from rest on the box.
    if (c.script) c.script(ball, world);
    world.StepSeconds(2.0);
    const Vector3 p = ball.T().Position();
    // A ball that misses the floor never comes to rest, so only a bound is checked. NaN needs
    // isnan, since it compares unequal even to itself.
    if (std::isnan(c.expectY)) {
        EXPECT_LT(p.y, -3.0f);
    } else {
        EXPECT_NEAR(c.expectY, p.y, 0.05f);
    }
    EXPECT_NEAR(c.expectX, p.x, 0.05f);
    EXPECT_EQ(c.contacts, ball.recorder->contacts);
    EXPECT_EQ(c.triggers, ball.recorder->triggers);
    if (c.floor) {
        EXPECT_EQ(c.contacts, floor.recorder->contacts);  // both sides hear it
    }
    if (c.trigger) {
        EXPECT_EQ(c.triggers, trap.recorder->triggers);
    }
}

const float kBelow = NAN;
INSTANTIATE_TEST_SUITE_P(
    Physics, BodyMotion,
    ::testing::Values(
        MotionCase{"FallsOntoTheBoxAndRests", RC::None, false, true, false, nullptr, 0.5f, 0, 1, 0},
        MotionCase{"FallingFreeRestsToo", kFallingFree, false, true, false, nullptr, 0.5f, 0, 1, 0},
        MotionCase{"SlidesOffTheEdgeWhenPushedSideways", RC::None, false, true, true,
                   [](PhysicsFixture::Ball& b, World&) {
                       // Nothing is expected to slow the ball sideways: 3 units a second for the
                       // remaining two seconds give x = 6. It leaves the floor at x = 2 and still
                       // meets the trigger, which reaches to x = 10.
                       b.body->SetVelocity({3, 0, 0});
                   },
                   kBelow, 6.0f, 1, 1},
        MotionCase{"FallingFreeMovedPastTheEdgeFalls", kFallingFree, false, true, true,
                   [](PhysicsFixture::Ball& b, World&) {
                       // With radius 0.5 the ball's near side is at x = 2.1, just clear of the
                       // floor's edge at 2, so nothing holds it up.
                       b.T().SetPosition({2.6f, 0.5f, 0});
                   },
                   kBelow, 2.6f, 1, 1},
        MotionCase{"FallingFreeMovedAlongTheTopStays", kFallingFree, false, true, false,
                   [](PhysicsFixture::Ball& b, World&) {
                       // Still above the floor, so the existing contact goes on and the count
                       // stays at 1.
                       b.T().SetPosition({1.5f, 0.5f, 0});
                   },
                   0.5f, 1.5f, 1, 0},
        MotionCase{"NoFloorEntersTheTriggerAndFallsThrough", RC::None, false, false, true, nullptr, kBelow, 0,
                   0, 1},
        MotionCase{"VelocityDownwardOnAFreeFall", kFallingFree, false, false, true,
                   [](PhysicsFixture::Ball& b, World&) {
                       // The sideways part must be dropped because x is frozen, hence the expected
                       // x of 0.
                       b.body->SetVelocity({5, -20, 0});
                   },
                   kBelow, 0, 0, 1},
        MotionCase{"LockedBallStaysPut", RC::FreezeAll, false, false, true, nullptr, 2.0f, 0, 0, 0},
        MotionCase{"KinematicBallStaysPut", RC::None, true, false, true, nullptr, 2.0f, 0, 0, 0},
        MotionCase{"LockedBallMovedIntoTheTriggerEntersIt", RC::FreezeAll, false, false, true,
                   [](PhysicsFixture::Ball& b, World&) {
                       // Freezing stops simulated motion but not a move by game code, and the
                       // moved ball must still enter the trigger and stay at its centre.
                       b.T().SetPosition({1, -6, 0});
                   },
                   -6.0f, 1.0f, 0, 1}),
    [](const ::testing::TestParamInfo<MotionCase>& i) { return i.param.name; });

TEST_F(PhysicsFixture, FrozenAxesKeepVelocityAndRotationAtZero) {
    Ball ball = MakeBall({0, 0, 0}, 0.5f, RC::FreezePositionY | RC::FreezeRotationX);
    ball.body->SetVelocity({1, 5, 2});
    ball.body->SetAngularVelocity({90, 90, 0});
    // The setters already drop the frozen components, before any step has run.
    EXPECT_EQ((Vector3{1, 0, 2}), ball.body->Velocity());
    EXPECT_EQ((Vector3{0, 90, 0}), ball.body->AngularVelocity());
    world.StepSeconds(1.0);
    EXPECT_NEAR(0.0f, ball.T().Position().y, 1e-5f);
    EXPECT_NEAR(1.0f, ball.T().Position().x, 1e-3f);
    // Turned about y only: a quarter turn in one second.
    EXPECT_NEAR(90.0f, ball.T().EulerAngles().y, 0.5f);
    // A forward direction still at right angles to up shows that the ball has not pitched about
    // the frozen x axis.
    EXPECT_NEAR(0.0f, Vector3::Dot(ball.T().Forward(), Vector3::Up()), 1e-4f);
    // Freezing later drops the velocity along the new frozen axis at once.
    ball.body->SetConstraints(RC::FreezeAll);
    EXPECT_EQ(Vector3::Zero(), ball.body->Velocity());
}

// Builds a scene from the seed, steps the physics directly and hashes the end state. The random
// draws are part of the result, so adding or reordering one changes the scene for every seed.
// Inside the braces, the draws run from left to right by the rules of the language.
uint64_t ScriptedRunHash(uint64_t seed, int steps) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    Random rng(seed);
    for (int i = 0; i < 4; ++i) {
        // The boxes form a staircase going down toward +x, each tilted by up to 20 degrees. They
        // have no rigidbody and are left out of the hash.
        GameObject& box = world.CreateObject("Step");
        box.GetTransform().SetPosition({float(i) * 1.5f - 2.0f, -0.5f - float(i) * 0.4f, 0});
        box.GetTransform().SetEulerAngles({0, 0, rng.RangeFloat(-20, 20)});
        box.Add<BoxCollider>(Vector3{1.6f, 1, 3});
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject& go = world.CreateObject("Ball");
        go.GetTransform().SetPosition({rng.RangeFloat(-3, 3), rng.RangeFloat(1, 4), rng.RangeFloat(-1, 1)});
        auto& rb = go.Add<Rigidbody>();
        rb.SetVelocity({rng.RangeFloat(-2, 2), 0, rng.RangeFloat(-1, 1)});
        go.Add<SphereCollider>(rng.RangeFloat(0.2f, 0.5f));
        bodies.push_back(&rb);
    }
    for (int i = 0; i < steps; ++i)
        physics.Step(1.0f / 60);
    StateHash h;
    // Follows creation order, which is the same in each run; an order based on pointers could
    // differ between runs.
    for (Rigidbody* rb : bodies) {
        h.Add(rb->GetTransform().Position());
        h.Add(rb->GetTransform().Rotation());
        h.Add(rb->Velocity());
    }
    return h.Value();
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameStateHash) {
    const uint64_t first = ScriptedRunHash(7, 240);
    EXPECT_EQ(first, ScriptedRunHash(7, 240));
    // A hash that ignored its input would pass the check above, so another seed and a single extra
    // step must both change it.
    EXPECT_NE(first, ScriptedRunHash(8, 240));
    EXPECT_NE(first, ScriptedRunHash(7, 241));
}

TEST_F(PhysicsFixture, SteadyStepsAllocateNothing) {
    // A grid of six columns and five rows, 2 apart in x and 3 in z. Index 1 at (2, 0) and index 8
    // at (4, 3), under the two balls, are solid.
    for (int i = 0; i < 30; ++i)
        MakeBox({float(i % 6) * 2, -0.5f, float(i / 6) * 3}, {1.8f, 1, 2.8f}, i % 5 == 0);
    Ball a = MakeBall({2, 0.5f, 0});  // on a solid box (every fifth one is a trigger)
    Ball b = MakeBall({4, 0.5f, 3}, 0.5f, RC::FreezeAll);
    world.StepSeconds(1.0);  // contacts made, scratch lists at size
    AllocationCounter count;
    for (int i = 0; i < 120; ++i) {
        // Slides the locked ball from above one box to above the next and jumps back every 40
        // steps, so the measured steps include changing contacts and not just a resting scene.
        b.T().SetPosition({4 + float(i % 40) * 0.05f, 0.5f, 3});
        physics.Step(1.0f / 60);
    }
    EXPECT_EQ(0u, count.Allocations());
    // Guards against an empty success: zero allocations would mean little if nothing were
    // touching.
    EXPECT_GE(physics.TouchingPairCount(), 2u);
    (void)a;
}

}  // namespace
}  // namespace sb::test
