// How tweens advance: progress over time, the default ease, start delays, zero durations, when a new
// tween starts counting, time scale, speed-based durations and curve eases.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

namespace sb::tweentest {
namespace {

using TweenTiming = TweenTest;

TEST_F(TweenTiming, ReachesTheEndAfterItsDurationAndCompletesOnce) {
    int completed = 0;
    ValueTo(engine, box, 10, 1.0f).OnComplete([&] { ++completed; });
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    world.StepFrames(30);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_EQ(completed, 1);
    world.StepFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.Counters().liveTweens, 0);
}

TEST_F(TweenTiming, WithoutAnEaseTheDefaultOutQuadApplies) {
    Box* b = &box;
    engine.To(
        box, [b] { return b->value; }, [b](float v) { b->value = v; }, 1.0f, 1.0f);
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 0.75f, 1e-3f);
}

TEST_F(TweenTiming, TheStartValueIsReadWhenTheDelayEnds) {
    ValueTo(engine, box, 10, 1.0f).SetDelay(0.5f);
    world.StepFrames(15);
    box.value = 4;  // changed during the delay: the tween starts from here
    world.StepFrames(15);
    EXPECT_EQ(box.value, 4.0f);
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 7.0f, 1e-3f);
    world.StepFrames(30);
    EXPECT_EQ(box.value, 10.0f);
}

TEST_F(TweenTiming, DelayLeftoverCarriesIntoTheTween) {
    // 0.25 s delay + 0.5 s tween on 0.1 s frames: the tween has run 0.05 s after the third frame.
    ValueTo(engine, box, 10, 0.5f).SetDelay(0.25f);
    world.StepFrames(3, 0.1);
    EXPECT_NEAR(box.value, 1.0f, 1e-4f);
}

TEST_F(TweenTiming, ZeroDurationsFinishInTheFirstUpdate) {
    struct Case {
        int loops;
        LoopType type;
        float expected;
        bool completes;
    };
    const Case cases[] = {
        {1, LoopType::Restart, 10, true},
        {2, LoopType::Yoyo, 3, true},  // an even number of yoyo cycles ends back at the start
        {kEndlessLoops, LoopType::Restart, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        box.value = 3;
        int completed = 0, updates = 0;
        TweenHandle h = ValueTo(engine, box, 10, 0.0f)
                            .SetLoops(c.loops, c.type)
                            .OnUpdate([&] { ++updates; })
                            .OnComplete([&] { ++completed; });
        world.StepFrames(1);
        EXPECT_EQ(box.value, c.expected);
        EXPECT_GE(updates, 1);
        EXPECT_EQ(completed, c.completes ? 1 : 0);
        EXPECT_EQ(h.IsActive(), !c.completes);
        h.Kill();
    }
}

// A tween ends `duration` after it was made, wherever in the frame it was made.
struct Maker : Component {
    TweenEngine* engine = nullptr;
    Box* box = nullptr;
    bool inLate = false;
    int64_t madeAt = -1;
    int64_t doneAt = -1;
    void Make() {
        madeAt = Time().frameCount;
        ValueTo(*engine, *box, 1, 1.0f).OnComplete([this] { doneAt = Time().frameCount; });
    }
    void Update() override {
        if (!inLate && madeAt < 0 && Time().frameCount == 3) Make();
    }
    void LateUpdate() override {
        if (inLate && madeAt < 0 && Time().frameCount == 3) Make();
    }
};

TEST_F(TweenTiming, ATweenEndsItsDurationAfterCreationWhereverItWasMade) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late);
        World w;
        TweenEngine& e = TweenEngine::Install(w);
        Box& b = w.CreateObject("b").Add<Box>();
        Maker& m = w.CreateObject("m").Add<Maker>();
        m.engine = &e;
        m.box = &b;
        m.inLate = late;
        w.StepFrames(3);
        EXPECT_EQ(b.value, 0.0f);  // made this frame: no time has passed for it yet
        w.StepFrames(70);
        EXPECT_EQ(m.doneAt, m.madeAt + 60);
    }
}

TEST_F(TweenTiming, ATweenMadeInACallbackStartsInTheNextPass) {
    Box& other = world.CreateObject("other").Add<Box>();
    int64_t secondStart = -1;
    ValueTo(engine, box, 1, 0.0f).OnComplete([&] {
        ValueTo(engine, other, 1, 0.0f).OnComplete([&] { secondStart = world.Time().frameCount; });
    });
    world.StepFrames(2);
    EXPECT_EQ(secondStart, 2);
}

TEST_F(TweenTiming, IgnoringTheTimeScaleUsesRealTime) {
    Box& real = world.CreateObject("real").Add<Box>();
    world.SetTimeScale(0.5f);
    ValueTo(engine, box, 10, 1.0f);
    ValueTo(engine, real, 10, 1.0f).SetIgnoreTimeScale();
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 2.5f, 1e-3f);
    EXPECT_NEAR(real.value, 5.0f, 1e-3f);
}

TEST_F(TweenTiming, PausedTweensHoldAndResumeWhereTheyStopped) {
    TweenHandle h = ValueTo(engine, box, 10, 1.0f);
    world.StepFrames(30);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    world.StepFrames(100);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);
    h.Play();
    world.StepFrames(30);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTiming, SpeedBasedDurationIsDistanceOverSpeed) {
    box.value = 2;
    int64_t doneAt = -1;
    ValueTo(engine, box, 8, 3.0f).SetSpeedBased().OnComplete([&] { doneAt = world.Time().frameCount; });
    world.StepFrames(60);
    EXPECT_NEAR(box.value, 5.0f, 1e-3f);  // 6 units at 3 per second: half-way after 1 s
    world.StepFrames(60);
    EXPECT_EQ(doneAt, 120);
}

TEST_F(TweenTiming, ACurveEaseShapesTheProgress) {
    // The curve doubles the change at half time, then comes back to 1 at the end.
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    ValueTo(engine, box, 10, 1.0f).SetEase(curve);
    world.StepFrames(30);
    EXPECT_NEAR(box.value, 20.0f, 1e-2f);
    world.StepFrames(30);
    EXPECT_EQ(box.value, 10.0f);
}

TEST_F(TweenTiming, ImpossibleDurationsAndDelaysAreTreatedAsZero) {
    LogCapture log;
    int completed = 0;
    ValueTo(engine, box, 10, std::numeric_limits<float>::quiet_NaN())
        .SetDelay(std::numeric_limits<float>::infinity())
        .OnComplete([&] { ++completed; });
    world.StepFrames(1);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace sb::tweentest
