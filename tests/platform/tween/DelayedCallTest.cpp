// Delayed calls of the tween engine: game time or real time, killing, owners, zero delays.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

namespace sb::tweentest {
namespace {

using DelayedCalls = TweenTest;

// Schedules callbacks on the fixture's engine, steps the world by a known number of frames and
// checks which callbacks ran, in which frame and in what order. A call may be tied to a target
// such as box or stand alone, and a trailing true makes it ignore the time scale. Callbacks record
// into locals captured by reference, so those locals must outlive the stepping.
TEST_F(DelayedCalls, ScaledOrIgnoringTheTimeScale) {
    world.SetTimeScale(0.5f);
    int64_t scaledAt = -1, realAt = -1;
    engine.DelayedCall(box, 0.5f, [&] { scaledAt = world.Time().frameCount; });
    engine.DelayedCall(
        box, 0.5f, [&] { realAt = world.Time().frameCount; }, true);
    // At 60 frames a second, 0.5 s of real time is 30 frames. At half speed the same delay takes
    // 60, and the 61st frame is spare.
    world.StepFrames(61);
    EXPECT_EQ(realAt, 30);
    EXPECT_EQ(scaledAt, 60);
}

TEST_F(DelayedCalls, StillRunWhenTimeIsStopped) {
    world.SetTimeScale(0.0f);
    int calls = 0;
    engine.DelayedCall(
        1.0f, [&] { ++calls; }, true);
    TweenHandle frozen = engine.DelayedCall(1.0f, [&] { ++calls; });
    // Sixty frames make up the full real second, while the scaled call has received no time at all
    // and stays pending.
    world.StepFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(frozen.IsActive());
}

TEST_F(DelayedCalls, KillLikeTweens) {
    std::vector<int> calls;
    TweenHandle dropped = engine.DelayedCall(0.5f, [&] { calls.push_back(1); });
    TweenHandle early = engine.DelayedCall(0.5f, [&] { calls.push_back(2); });
    TweenHandle paused = engine.DelayedCall(0.1f, [&] { calls.push_back(3); });
    paused.Pause();
    dropped.Kill();
    early.Kill(true);  // runs now
    EXPECT_EQ(calls, (std::vector<int>{2}));
    world.StepFrames(60);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    paused.Play();
    // Six frames are the whole 0.1 s delay, enough even though nothing elapsed during the pause.
    world.StepFrames(6);
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(DelayedCalls, AnOwnedCallIsDroppedWithItsOwner) {
    GameObject& go = world.CreateObject("owner");
    Box& owner = go.Add<Box>();
    int calls = 0;
    engine.DelayedCall(owner, 0.5f, [&owner, &calls] {
        owner.value = 1;  // would touch freed memory if it ran
        ++calls;
    });
    world.StepFrames(5);
    // The call is due at frame 30, so the owner goes 25 frames before it.
    world.Destroy(go);
    world.StepFrames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCalls, ZeroDelayMadeInAnUpdateRunsInThatFrame) {
    struct Caller : Component {
        TweenEngine* engine = nullptr;
        int64_t ranAt = -1;
        void Update() override {
            // Running in frame 2 requires the tween pass to come after the component updates. A
            // call held back to the next pass would record 3.
            if (Time().frameCount == 2)
                engine->DelayedCall(*this, 0.0f, [this] { ranAt = Time().frameCount; });
        }
    };
    Caller& c = world.CreateObject("c").Add<Caller>();
    c.engine = &engine;
    world.StepFrames(3);
    EXPECT_EQ(c.ranAt, 2);
}

TEST_F(DelayedCalls, CallsDueInTheSameFrameRunInCreationOrder) {
    std::vector<int> order;
    engine.DelayedCall(0.2f, [&] { order.push_back(1); });
    engine.DelayedCall(0.1f, [&] { order.push_back(2); });
    engine.DelayedCall(0.15f, [&] { order.push_back(3); });
    // One long frame of 0.25 s covers all three delays. Sorting by due time would give 2, 3, 1.
    world.StepFrames(1, 0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace sb::tweentest
