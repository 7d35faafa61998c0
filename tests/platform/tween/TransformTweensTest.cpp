// The Transform shortcuts: positions, axes, scales, rotations and punches, each on the right space.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/tween/TransformTweens.h"

namespace sb::tweentest {
namespace {

// Runs the Transform shortcuts on a child whose parent is moved and scaled, so that a tween
// working in the wrong space produces visibly different numbers. Each test starts a shortcut,
// steps the world at 60 frames a second and reads the transform back. The shortcuts take only the
// transform, and the engine behind them is the one TweenEngine::Of returns for the world.
// Rotations are mostly compared by the angle between quaternions, since Euler angles wrap at 360.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A child at local (1, 2, 3) under a parent at (10, 0, 0) scaled by 2.
class TransformTweens : public ::testing::Test {
protected:
    World world;
    // Members are initialised in declaration order: the world must come first, and the parent
    // before the child that takes its address.
    Transform& parent = world.CreateObject("parent").GetTransform();
    Transform& t = world.CreateObject("child", &parent).GetTransform();
    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale({2, 2, 2});
        // World position is the parent's position plus twice the local one: 10 + 2 * 1 = 12, then
        // 4 and 6.
        t.SetLocalPosition({1, 2, 3});
    }
};

TEST_F(TransformTweens, PositionsAndScalesReachTheirEndInTheirOwnSpace) {
    enum Read { kWorld, kLocal, kScale };
    struct Case {
        const char* name;
        Read read;
        Vector3 half, end;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // transform as an argument. Returning the tween lets the loop set the ease for every row
        // in one place.
        Tween& (*make)(Transform&);
    };
    // From local (1, 2, 3) = world (12, 4, 6), scale (1, 1, 1); linear, 1 s, read after 0.5 s and 1 s.
    // clang-format off
    const Case cases[] = {
        {"MoveTo", kWorld, {14, 4, 6}, {16, 4, 6}, [](Transform& x) -> Tween& { return tweens::MoveTo(x, {16, 4, 6}, 1); }},
        {"MoveXTo", kWorld, {13, 4, 6}, {14, 4, 6}, [](Transform& x) -> Tween& { return tweens::MoveXTo(x, 14, 1); }},
        {"MoveYTo", kWorld, {12, 2, 6}, {12, 0, 6}, [](Transform& x) -> Tween& { return tweens::MoveYTo(x, 0, 1); }},
        {"MoveZTo", kWorld, {12, 4, 3}, {12, 4, 0}, [](Transform& x) -> Tween& { return tweens::MoveZTo(x, 0, 1); }},
        {"MoveLocalTo", kLocal, {2, 2, 2}, {3, 2, 1}, [](Transform& x) -> Tween& { return tweens::MoveLocalTo(x, {3, 2, 1}, 1); }},
        {"MoveLocalXTo", kLocal, {2, 2, 3}, {3, 2, 3}, [](Transform& x) -> Tween& { return tweens::MoveLocalXTo(x, 3, 1); }},
        {"MoveLocalYTo", kLocal, {1, 1, 3}, {1, 0, 3}, [](Transform& x) -> Tween& { return tweens::MoveLocalYTo(x, 0, 1); }},
        {"MoveLocalZTo", kLocal, {1, 2, 4}, {1, 2, 5}, [](Transform& x) -> Tween& { return tweens::MoveLocalZTo(x, 5, 1); }},
        {"ScaleTo", kScale, {2, 1, 1}, {3, 1, 1}, [](Transform& x) -> Tween& { return tweens::ScaleTo(x, {3, 1, 1}, 1); }},
        {"ScaleTo uniform", kScale, {.5f, .5f, .5f}, {0, 0, 0}, [](Transform& x) -> Tween& { return tweens::ScaleTo(x, 0.0f, 1); }},
        {"ScaleXTo", kScale, {0.5f, 1, 1}, {0, 1, 1}, [](Transform& x) -> Tween& { return tweens::ScaleXTo(x, 0, 1); }},
        {"ScaleYTo", kScale, {1, 2, 1}, {1, 3, 1}, [](Transform& x) -> Tween& { return tweens::ScaleYTo(x, 3, 1); }},
        {"ScaleZTo", kScale, {1, 1, 2}, {1, 1, 3}, [](Transform& x) -> Tween& { return tweens::ScaleZTo(x, 3, 1); }},
    };
    // clang-format on
    auto read = [this](Read r) {
        return r == kWorld ? t.Position() : (r == kLocal ? t.LocalPosition() : t.LocalScale());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left the transform at its end value. Its one-second tween is over after
        // the 60 frames, so nothing overwrites this reset.
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale({1, 1, 1});
        c.make(t).SetEase(Ease::Linear);
        // Half of the second: MoveTo, for example, takes world x from 12 to 16 and should read 14
        // here.
        world.StepFrames(30);
        ExpectNear(read(c.read), c.half);
        world.StepFrames(30);
        ExpectNear(read(c.read), c.end);
    }
}

TEST_F(TransformTweens, LocalYFromAStartBackToTheCurrentOne) {
    // From() writes 4 at once and makes the former value, 2, the end. The 0.4 s then take 24
    // frames.
    tweens::MoveLocalYTo(t, 4, 0.4f).From();
    EXPECT_EQ(t.LocalPosition().y, 4.0f);
    world.StepFrames(24);
    ExpectNear(t.LocalPosition(), {1, 2, 3}, 1e-6f);
}

TEST_F(TransformTweens, ScaleFromZeroToTheCurrentScale) {
    t.SetLocalScale({2, 3, 4});
    // The scale drops to zero when From() is called, before the delay is set, and stays there
    // while the delay runs. The 30 frames of delay and 18 of tween add up to the 48 stepped below.
    tweens::ScaleTo(t, 0.0f, 0.3f).From().SetDelay(0.5f);
    ExpectNear(t.LocalScale(), {0, 0, 0});
    world.StepFrames(30 + 18);
    ExpectNear(t.LocalScale(), {2, 3, 4}, 1e-6f);
}

TEST_F(TransformTweens, RotateToTakesTheShortArc) {
    // From 350 to 10 the short way is 20 degrees through 360, so the half-way rotation is the
    // identity. The long way round would be at 180 degrees by then.
    t.SetLocalEulerAngles({0, 350, 0});
    tweens::RotateLocalTo(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    world.StepFrames(30);
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 0.0f, 0.05f);
    world.StepFrames(30);
    EXPECT_NEAR(t.LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TransformTweens, RotateToInWorldSpaceUndoesTheParentsTurn) {
    // With the parent turned by 90 degrees, a world rotation of zero needs a local turn of -90,
    // which reads back as 270.
    parent.SetLocalEulerAngles({0, 90, 0});
    tweens::RotateTo(t, {0, 0, 0}, 0.5f);
    world.StepFrames(30);
    EXPECT_NEAR(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 0.0f, 0.05f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 270.0f, 0.05f);
}

TEST_F(TransformTweens, RotateAtAFixedAngularSpeed) {
    t.SetLocalEulerAngles({0, 90, 0});
    int64_t doneAt = -1;
    // Once SetSpeedBased is applied, the 280 means degrees per second instead of a duration.
    tweens::RotateLocalTo(t, {0, 0, 0}, 280.0f).SetSpeedBased().OnComplete([&] {
        doneAt = world.Time().frameCount;
    });
    world.StepFrames(30);
    // 90 / 280 s is about 19.3 frames, so the end is reached in the 20th.
    EXPECT_EQ(doneAt, 20);  // 90 degrees at 280 per second: 0.32 s
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 0.0f, 1e-3f);
}

TEST_F(TransformTweens, OutElasticRotationSwingsPastTheEnd) {
    t.SetLocalEulerAngles({0, 0, 90});
    bool passedZero = false;
    tweens::RotateLocalTo(t, {0, 0, 0}, 1.0f).SetEase(Ease::OutElastic).OnUpdate([&] {
        const float z = t.LocalEulerAngles().z;
        // The turn starts at 90 and falls, so a reading above 180 means it went past 0. The 359
        // bound keeps rounding noise around 0 from counting as a swing.
        if (z > 180.0f && z < 359.0f) passedZero = true;  // below 0, read as 359..
    });
    world.StepFrames(60);
    EXPECT_TRUE(passedZero);
    EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 0.0f, 1e-3f);
}

TEST_F(TransformTweens, RotateByAddsToTheStartAndLoopsSeamlessly) {
    t.SetLocalEulerAngles({30, 0, 0});
    const Quaternion start = t.LocalRotation();
    tweens::RotateBy(t, Vector3::Up(), 360.0f, 2.0f).SetEase(Ease::Linear).SetLoops(kEndlessLoops);
    // The speed is 180 degrees a second, so 30 frames make a quarter turn. Each further 120 frames
    // add one full cycle, and the same rotation must come back after the loop restarts.
    for (int quarters : {1, 5, 9}) {
        world.StepFrames(quarters == 1 ? 30 : 120);
        SCOPED_TRACE(quarters);
        // The order of the product matters, since the 30 degree tilt and the turn do not commute.
        const Quaternion expected = start * Quaternion::AngleAxis(90.0f, Vector3::Up());
        EXPECT_NEAR(Quaternion::Angle(t.LocalRotation(), expected), 0.0f, 0.05f);
    }
}

TEST_F(TransformTweens, PunchesReturnToRest) {
    t.SetLocalScale({1, 1, 1});
    tweens::PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.13f, 10, 1.0f);
    tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 5, 0.5f);
    // Three frames are 0.05 s, inside both the 0.13 s and the 0.5 s punch. The 30 frames that
    // follow outlast the longer one.
    world.StepFrames(3);
    EXPECT_NE(t.LocalScale().x, 1.0f);
    EXPECT_NE(t.LocalPosition().y, 2.0f);
    world.StepFrames(30);
    // Exact comparison: a punch must leave no residue, or repeated punches would make the object
    // drift.
    EXPECT_EQ(t.LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TransformTweens, KillTweensOfTheTransformStopsEveryShortcut) {
    tweens::MoveTo(t, {0, 0, 0}, 1);
    tweens::ScaleTo(t, 2.0f, 1);
    tweens::RotateBy(t, Vector3::Up(), 90, 1);
    TweenEngine& engine = *TweenEngine::Of(world);
    // Each shortcut registers the transform itself as its target, so all three are found although
    // no frame has run yet.
    EXPECT_EQ(engine.KillTweensOf(t), 3);
    EXPECT_EQ(engine.KillTweensOf(t.Owner()), 0);  // the object is another target
}

}  // namespace
}  // namespace sb::tweentest
