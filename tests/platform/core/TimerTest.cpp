// Delayed and repeated calls on the virtual clock, scaled and real.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"

namespace sb {
namespace {

struct TimerHost : Component {
    std::vector<int64_t> frames;
    void Tick() { frames.push_back(Time().frameCount); }
};

TEST(Timers, DelayedAndRepeatedCallsFireOnTime) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    h.Invoke(&TimerHost::Tick, 0.5f);                  // 30 frames
    h.InvokeRepeating(&TimerHost::Tick, 1.0f, 0.25f);  // frames 60, 75, 90
    world.StepFrames(90);
    EXPECT_EQ(h.frames, (std::vector<int64_t>{30, 60, 75, 90}));
}

TEST(Timers, ScaledCallsFollowTimeScaleRealOnesDoNot) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    world.SetTimeScale(0.5f);
    int64_t realFrame = 0;
    world.Delay(
        &h, 0.5f, [&] { realFrame = world.Time().frameCount; }, false);
    h.Invoke(&TimerHost::Tick, 0.5f);
    world.StepFrames(61);
    EXPECT_EQ(realFrame, 30);
    EXPECT_EQ(h.frames, (std::vector<int64_t>{60}));
}

TEST(Timers, CancelByTokenAndByOwner) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    TimerToken t = h.Invoke(&TimerHost::Tick, 0.1f);
    h.InvokeRepeating(&TimerHost::Tick, 0.1f, 0.1f);
    h.CancelInvoke(t);
    world.StepFrames(7);
    EXPECT_EQ(h.frames.size(), 1u);
    h.CancelAllInvokes();
    world.StepFrames(60);
    EXPECT_EQ(h.frames.size(), 1u);
    EXPECT_EQ(world.Counters().pendingDelayedCalls, 0);
}

TEST(Timers, ZeroDelayRunsInTheSameFramesDelayedStep) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    struct Caller : Component {
        TimerHost* host;
        bool done = false;
        explicit Caller(TimerHost* hh) : host(hh) {}
        void Update() override {
            if (!done) host->Invoke(&TimerHost::Tick, 0.0f);
            done = true;
        }
    };
    world.CreateObject("c").Add<Caller>(&h);
    world.StepFrames(1);
    EXPECT_EQ(h.frames, (std::vector<int64_t>{1}));
}

}  // namespace
}  // namespace sb
