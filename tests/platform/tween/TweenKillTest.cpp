// Ending tweens: kill with and without completing, by handle, by target, by id, all, clear;
// destroyed targets; handles that outlive their tween or the engine; killing from inside callbacks.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TweenFixture.h"

namespace sb::tweentest {
namespace {

using TweenKill = TweenTest;

// Starts tweens, ends them in different ways and then checks the value left in the target, the
// callbacks that ran and whether the handle or the engine still counts the tween as live. A plain
// kill leaves the value where it is and skips the completion; a completing kill writes the final
// value and runs the completion once. Destroying a target ends its tweens silently, even if a
// completing kill follows. Callbacks capture locals, sometimes their own handle, by reference, so
// those must outlive the stepping.
TEST_F(TweenKill, WithoutCompletingStopsWhereItIsSilently) {
    int completed = 0;
    TweenHandle h = ValueTo(engine, box, 10, 1.0f).OnComplete([&] { ++completed; });
    world.StepFrames(30);
    h.Kill(false);
    const float stoppedAt = box.value;
    world.StepFrames(60);
    EXPECT_EQ(box.value, stoppedAt);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(world.Counters().liveTweens, 0);
}

TEST_F(TweenKill, WithCompletingJumpsToTheEndAndCompletesOnce) {
    struct Case {
        float delay;
        int loops;
        LoopType type;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1, LoopType::Restart, 10},
        {5.0f, 1, LoopType::Restart, 10},  // not started yet: it starts and ends at once
        {0.0f, 4, LoopType::Yoyo, 0},      // the final value of an even yoyo is the start
        {0.0f, kEndlessLoops, LoopType::Yoyo, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        box.value = 0;
        int completed = 0, updates = 0;
        // The completion lambda refers to h while h is still being initialised. This works because
        // callbacks run only later, during stepping or the kill below, when h holds the tween.
        TweenHandle h = ValueTo(engine, box, 10, 1.0f)
                            .SetDelay(c.delay)
                            .SetLoops(c.loops, c.type)
                            .OnUpdate([&] { ++updates; })
                            .OnComplete([&] {
                                ++completed;
                                h.Kill(true);  // completing again from inside is a no-op
                            });
        world.StepFrames(10);
        // Drops the updates of the ten frames, so that the single one expected below is the final
        // update made by the kill itself.
        updates = 0;
        h.Kill(true);
        // Four yoyo cycles go out, back, out, back and so end at 0. An endless tween has no last
        // cycle, and completing it gives the end value 10.
        EXPECT_EQ(box.value, c.expected);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(completed, 1);
        // The tween is gone by now, so asking again must neither repeat the completion nor touch
        // the value.
        h.Kill(true);
        world.StepFrames(10);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(box.value, c.expected);
    }
}

TEST_F(TweenKill, KillingItselfFromItsOwnUpdate) {
    // Without completing: no completion. Completing: once, even though the final update asks again.
    for (bool complete : {false, true}) {
        // With zero duration the first update is already the final one, so the kill arrives while
        // the tween is finishing. With 1 s it arrives part-way.
        for (float duration : {0.0f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << complete << " " << duration);
            int completed = 0, updates = 0;
            // Declared empty first and assigned afterwards, so the callback refers to an existing
            // handle.
            TweenHandle h;
            h = ValueTo(engine, box, 10, duration)
                    .OnUpdate([&] {
                        ++updates;
                        h.Kill(complete);
                    })
                    .OnComplete([&] { ++completed; });
            world.StepFrames(3);
            EXPECT_EQ(completed, complete ? 1 : 0);
            // A completing kill made inside an update may cause one more update for the final
            // value, but must not recurse beyond that.
            EXPECT_LE(updates, 2);
            EXPECT_FALSE(h.IsActive());
        }
    }
}

TEST_F(TweenKill, ByTargetOnlyThatTargetsTweens) {
    Box& other = world.CreateObject("other").Add<Box>();
    int completed = 0;
    ValueTo(engine, box, 10, 1.0f).OnComplete([&] { ++completed; });
    ValueTo(engine, box, 10, 1.0f).OnComplete([&] { ++completed; });
    engine.DelayedCall(box, 1.0f, [&] { ++completed; });
    TweenHandle keep = ValueTo(engine, other, 10, 1.0f);
    world.StepFrames(30);
    EXPECT_TRUE(engine.IsTweening(box));
    // Two value tweens and the delayed call, which counts as well because it was given box as its
    // target.
    EXPECT_EQ(engine.KillTweensOf(box), 3);
    EXPECT_FALSE(engine.IsTweening(box));
    EXPECT_TRUE(keep.IsActive());
    // Together with the first 30 frames this outlasts the one-second tweens, so a survivor on box
    // would have completed, while the one on other does finish.
    world.StepFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other.value, 10.0f);

    ValueTo(engine, box, 20, 1.0f).OnComplete([&] { ++completed; });
    // No frame has run since this tween was made, yet completing it still takes the value to 20.
    EXPECT_EQ(engine.KillTweensOf(box, true), 1);
    EXPECT_EQ(box.value, 20.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenKill, ByIdAndPauseByTarget) {
    Box& other = world.CreateObject("other").Add<Box>();
    ValueTo(engine, box, 10, 1.0f).SetId(7);
    ValueTo(engine, other, 10, 1.0f).SetId(7);
    TweenHandle h = ValueTo(engine, other, 10, 1.0f).SetId(8);
    // An id spans targets: one of the two tweens is on box, the other on other.
    EXPECT_EQ(engine.KillById(7), 2);
    EXPECT_EQ(engine.KillById(0), 0);  // 0 is no id
    // The tween with id 7 has already been killed, which leaves only the one with id 8.
    EXPECT_EQ(engine.PauseTweensOf(other), 1);
    world.StepFrames(10);
    EXPECT_EQ(other.value, 0.0f);
    EXPECT_EQ(engine.PlayTweensOf(other), 1);
    // The ten paused frames did not count towards the duration, so the full 60 are needed from
    // here.
    world.StepFrames(60);
    EXPECT_EQ(other.value, 10.0f);
}

TEST_F(TweenKill, AllCompletingRunsEveryCompletionInCreationOrder) {
    Box& other = world.CreateObject("other").Add<Box>();
    std::vector<int> order;
    ValueTo(engine, box, 10, 1.0f).OnComplete([&] { order.push_back(1); });
    engine.DelayedCall(2.0f, [&] { order.push_back(2); });
    ValueTo(engine, other, 5, 1.0f).OnComplete([&] { order.push_back(3); });
    // The calls are due after 1, 2 and 1 seconds. Ordering by due time would give 1, 3, 2 instead
    // of creation order.
    EXPECT_EQ(engine.KillAll(true), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_EQ(other.value, 5.0f);
}

TEST_F(TweenKill, ClearKillsEverythingSilentlyAndTheEngineStaysUsable) {
    int calls = 0;
    // More tweens than the 64 slots the engine reports in the slot reuse test, so Clear also has
    // to cope with storage that has grown.
    for (int i = 0; i < 100; ++i)
        ValueTo(engine, box, 10, 1.0f).OnComplete([&] { ++calls; });
    engine.DelayedCall(
        0.1f, [&] { ++calls; }, true);
    world.StepFrames(2);
    engine.Clear();
    EXPECT_EQ(engine.LiveCount(), 0);
    world.StepFrames(120);
    EXPECT_EQ(calls, 0);
    ValueTo(engine, box, 3, 0.5f).OnComplete([&] { ++calls; });
    world.StepFrames(30);
    EXPECT_EQ(box.value, 3.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenKill, KillAllFromInsideAnUpdateStopsTheRestOfThePass) {
    Box& later = world.CreateObject("later").Add<Box>();
    // This tween was created first and so is updated first. Its value is written before the
    // callback runs, which is why box has moved although everything is killed in that same pass.
    ValueTo(engine, box, 10, 1.0f).OnUpdate([&] { engine.KillAll(); });
    ValueTo(engine, later, 10, 1.0f);
    world.StepFrames(5);
    EXPECT_GT(box.value, 0.0f);
    // Counts setter calls rather than looking at the value, so even a write of the start value
    // would be noticed.
    EXPECT_EQ(later.sets, 0);
    EXPECT_EQ(engine.LiveCount(), 0);
}

TEST_F(TweenKill, AHandleNeverReachesTheTweenThatReusesItsSlot) {
    TweenHandle old = ValueTo(engine, box, 10, 1.0f);
    old.Kill();
    // Gives the engine a pass to release the killed tween's slot before the next one is created.
    world.StepFrames(1);
    TweenHandle fresh = ValueTo(engine, box, 10, 1.0f);
    EXPECT_EQ(engine.Capacity(), 64);  // the slot was reused
    EXPECT_FALSE(old.IsActive());
    // The stale handle may share a slot with the new tween, so both calls must recognise that it
    // is out of date and leave the new tween playing.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    TweenHandle copy = fresh;
    // Reset empties this one handle only; the tween and the other handle to it carry on.
    copy.Reset();
    EXPECT_FALSE(copy.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

TEST(TweenHandleLifetime, AHandleOutlivingTheEngineIsInert) {
    TweenHandle h;
    {
        // The inner scope destroys the world, and the engine with it, while the handle lives on
        // outside.
        World world;
        TweenEngine& engine = TweenEngine::Install(world);
        Box& box = world.CreateObject("box").Add<Box>();
        h = ValueTo(engine, box, 1, 10.0f);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    // There is no result to check here: the calls only have to return without reaching into the
    // destroyed engine.
    h.Kill(true);
    h.Play();
}

using DestroyedTargets = TweenTest;

TEST_F(DestroyedTargets, AreKilledSilentlyAndNeverWrittenTo) {
    // Each setter writes into its target; ASan would catch a write after the target is freed.
    int completed = 0, updates = 0;
    GameObject& go = world.CreateObject("doomed");
    Box& doomed = go.Add<Box>();
    ValueTo(engine, doomed, 10, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    // Targets the transform instead of the component, so destroying the object must also end
    // tweens on its other parts. The lambdas hold a reference to the object that dangles once it
    // is freed.
    TweenHandle onTransform = engine.To(
        go.GetTransform(), [&go] { return go.GetTransform().LocalPosition(); },
        [&go](Vector3 p) { go.GetTransform().SetLocalPosition(p); }, Vector3{1, 2, 3}, 1.0f);
    TweenHandle call = engine.DelayedCall(doomed, 0.5f, [&] { ++completed; });
    world.StepFrames(10);
    world.Destroy(go);
    world.StepFrames(1);  // freed at the end of this frame
    // Taken after the frame of the destruction, so the test leaves open whether an update still
    // happens in that frame.
    const int updatesBefore = updates;
    world.StepFrames(60);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(onTransform.IsActive());
    // A completing kill would normally run the call at once, but its target is gone, so it must
    // stay silent.
    call.Kill(true);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.Counters().liveTweens, 0);
}

TEST_F(DestroyedTargets, ADestroyedComponentTakesItsTweensButNotItsObjects) {
    GameObject& go = world.CreateObject("holder");
    Box& a = go.Add<Box>();
    Box& b = go.Add<Box>();
    TweenHandle ta = ValueTo(engine, a, 10, 1.0f);
    TweenHandle tb = ValueTo(engine, b, 10, 1.0f);
    world.Destroy(a);
    // The first frame frees the component at its end, and the second gives the engine a pass in
    // which it is missing.
    world.StepFrames(2);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(DestroyedTargets, KillingWithCompletionAfterDestructionDoesNothing) {
    GameObject& go = world.CreateObject("doomed");
    Box& doomed = go.Add<Box>();
    int completed = 0;
    ValueTo(engine, doomed, 10, 1.0f).OnComplete([&] { ++completed; });
    world.Destroy(go);
    world.StepFrames(1);
    // the world freed it at the end of the frame, but the tween saw it alive in its pass; now gone
    EXPECT_EQ(engine.KillAll(true), 0);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenKill, CallbacksTooBigToStoreInlineStillWork) {
    std::array<char, 200> big{};
    // Marks the last byte, so a capture that was cut short when stored would not deliver the 7.
    big[199] = 7;
    int seen = 0;
    ValueTo(engine, box, 1, 0.1f).OnComplete([big, &seen] { seen = big[199]; });
    world.StepFrames(6);
    EXPECT_EQ(seen, 7);
}

}  // namespace
}  // namespace sb::tweentest
