// Loops (counts, restart, yoyo, endless), from-tweens, fixed-start and virtual tweens, punches.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

namespace sb::tweentest {
namespace {

using TweenLoops = TweenTest;

// Steps tweens through whole and partial cycles at 1/60 s a frame and compares the value with a
// fraction worked out by hand, which is simple because ValueTo is linear by default. The later
// groups cover where a tween starts: From swaps the current and given values, FromTo ignores the
// current value, and Virtual hands its values to a callback without touching the target. Punches
// move around the current value and must end exactly on it.
TEST_F(TweenLoops, CountsAndTypes) {
    // A linear 0 -> 10 tween over 1 s, sampled after `frames` frames of 1/60 s.
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        // Whether the tween should still be live after those frames; a finished one makes its
        // handle inactive.
        bool active;
    };
    // For the long rows, 6015 frames are 100.25 s: 100 whole cycles and a quarter of an outward
    // one, so 2.5. 6075 frames are a quarter into a return, so 10 - 2.5 = 7.5.
    const Case cases[] = {
        {3, LoopType::Restart, 90, 5.0f, true},     // second cycle, half-way
        {3, LoopType::Restart, 135, 2.5f, true},    // third cycle, a quarter in
        {3, LoopType::Restart, 180, 10.0f, false},  // ends at the end value
        {2, LoopType::Yoyo, 75, 7.5f, true},        // on the way back
        {2, LoopType::Yoyo, 120, 0.0f, false},      // an even count ends at the start
        {3, LoopType::Yoyo, 180, 10.0f, false},
        {0, LoopType::Restart, 60, 10.0f, false},  // 0 counts as one cycle
        {kEndlessLoops, LoopType::Restart, 6015, 2.5f, true},
        {kEndlessLoops, LoopType::Yoyo, 6075, 7.5f, true},  // the 102nd cycle (odd) plays back
        {-7, LoopType::Yoyo, 6015, 2.5f, true},             // any negative count is endless
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loops " << c.loops << " frames " << c.frames);
        // A world for each row, so the endless tweens of one row cannot run on into the next.
        World w;
        TweenEngine& e = TweenEngine::Install(w);
        Box& b = w.CreateObject("b").Add<Box>();
        TweenHandle h = ValueTo(e, b, 10, 1.0f).SetLoops(c.loops, c.type);
        w.StepFrames(c.frames);
        // The tolerance leaves room for rounding that builds up over thousands of added frame
        // times.
        EXPECT_NEAR(b.value, c.expected, 2e-3f);
        EXPECT_EQ(h.IsActive(), c.active);
    }
}

TEST_F(TweenLoops, YoyoGoesOutThenBackWithTheEaseMirrored) {
    std::vector<float> values;
    ValueTo(engine, box, 1, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo).OnUpdate([&] {
        values.push_back(box.value);
    });
    world.StepFrames(120);
    // One update a frame, so values[i] belongs to frame i + 1. The peak is values[59], and the
    // loops below leave out the step across the turning point.
    ASSERT_EQ(values.size(), 120u);
    for (int i = 1; i < 60; ++i)
        EXPECT_GT(values[i], values[i - 1]) << i;
    for (int i = 61; i < 120; ++i)
        EXPECT_LT(values[i], values[i - 1]) << i;
    // The way back retraces the way out: a quarter into the return equals three quarters out.
    EXPECT_NEAR(values[74], values[44], 1e-4f);
    // Exact, because the last value of an even yoyo is the start itself and not a sample close to
    // it.
    EXPECT_EQ(values.back(), 0.0f);
}

TEST_F(TweenLoops, EndlessTweensAreNeverRemovedByCompletion) {
    int completed = 0;
    ValueTo(engine, box, 10, 0.1f).SetLoops(kEndlessLoops, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // Ten seconds, or 100 cycles of 0.1 s, each of which would be a chance to complete by mistake.
    world.StepFrames(600);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.Counters().liveTweens, 1);
}

using FromTweens = TweenTest;

TEST_F(FromTweens, JumpToTheGivenValueAndTweenBackToTheCurrentOne) {
    box.value = 3;
    int completed = 0;
    ValueTo(engine, box, 10, 1.0f).From().OnComplete([&] { ++completed; });
    EXPECT_EQ(box.value, 10.0f);  // at once, before any frame
    world.StepFrames(30);
    // Half-way from 10 back to 3 is 10 - 3.5 = 6.5.
    EXPECT_NEAR(box.value, 6.5f, 1e-3f);
    world.StepFrames(30);
    EXPECT_EQ(box.value, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(FromTweens, HoldTheStartValueThroughTheDelay) {
    box.value = 1;
    ValueTo(engine, box, 0, 0.4f).From().SetDelay(1.0f);
    // One frame short of the one-second delay. The next step adds that frame and the 24 frames of
    // the 0.4 s tween.
    world.StepFrames(59);
    EXPECT_EQ(box.value, 0.0f);
    world.StepFrames(1 + 24);
    EXPECT_EQ(box.value, 1.0f);
}

TEST_F(FromTweens, FixedStartJumpsThereAndTweensToTheEnd) {
    // Far from both 2 and 8, so a tween that started from the current value would be noticed.
    box.value = 100;
    Box* b = &box;
    engine
        .FromTo(
            box, [b] { return b->value; }, [b](float v) { b->value = v; }, 2.0f, 8.0f, 1.0f)
        .SetEase(Ease::Linear);
    EXPECT_EQ(box.value, 2.0f);
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);
}

TEST_F(FromTweens, VirtualValuesReachTheCallbackOnly) {
    std::vector<int> digits;  // a 4 -> 1 countdown shown as whole numbers: 3, 2, 1
    int completed = 0;
    engine
        .Virtual(box, 4.0f, 1.0f, 3.0f,
                 [&](float v) {
                     // The conversion cuts off the fraction, and the value falls by 1 a second.
                     // The first update is already just under 4, so 4 never appears. A number is
                     // added only when it differs from the last.
                     if (digits.empty() || digits.back() != int(v)) digits.push_back(int(v));
                 })
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    world.StepFrames(180);
    EXPECT_EQ(digits, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(completed, 1);
    // The box only serves as the target here; nothing writes to it.
    EXPECT_EQ(box.value, 0.0f);
}

TEST_F(FromTweens, ATweenWithoutAValueRefusesFromWithAWarning) {
    LogCapture log;
    int calls = 0;
    // There is no value to jump to, so From() only warns. The call stays scheduled and runs after
    // its 6 frames.
    engine.DelayedCall(box, 0.1f, [&] { ++calls; }).From();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween::From"));
    world.StepFrames(6);
    EXPECT_EQ(calls, 1);
}

using Punches = TweenTest;

TEST_F(Punches, ShakeAroundTheRestAndEndExactlyThere) {
    struct Case {
        float elasticity;
        bool swingsBelowRest;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        box.value = 2;
        // Both start at the rest value, so lo stays at exactly 2 if the punch never goes below it.
        float lo = 2, hi = 2;
        Box* b = &box;
        TweenHandle h = engine
                            .Punch(
                                box, [b] { return b->value; }, [b](float v) { b->value = v; }, 1.0f, 1.0f, 10,
                                c.elasticity)
                            .OnUpdate([&] {
                                lo = std::min(lo, box.value);
                                hi = std::max(hi, box.value);
                            });
        world.StepFrames(30);
        EXPECT_TRUE(h.IsActive());
        world.StepFrames(30);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(box.value, 2.0f);
        // The strength is 1 around a rest of 2, so the upward swing must cover more than half of
        // it.
        EXPECT_GT(hi, 2.5f);
        if (c.swingsBelowRest) {
            EXPECT_LT(lo, 1.5f);
        } else {
            EXPECT_GE(lo, 2.0f);
        }
    }
}

TEST_F(Punches, KilledWithCompletionTheyReturnToRest) {
    box.value = 2;
    Box* b = &box;
    // Elasticity and the argument before it are left out here, so this punch runs with their
    // defaults.
    TweenHandle h = engine.Punch(
        box, [b] { return b->value; }, [b](float v) { b->value = v; }, 1.0f, 1.0f);
    world.StepFrames(4);
    EXPECT_NE(box.value, 2.0f);
    // The final value of a punch is its rest, 2, and not the rest plus the strength, 3.
    h.Kill(true);
    EXPECT_EQ(box.value, 2.0f);
}

}  // namespace
}  // namespace sb::tweentest
