// Delayed and repeated calls on the virtual clock, scaled and real.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/World.h"

namespace sb {
namespace {

// Records the frame number of each firing, so a test compares a whole sequence of frames instead
// of elapsed times.
struct TimerHost : Component {
    std::vector<int64_t> frames;
    void Tick() { frames.push_back(Time().frameCount); }
};

TEST(Timers, DelayedAndRepeatedCallsFireOnTime) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    h.Invoke(&TimerHost::Tick, 0.5f);                  // 30 frames
    h.InvokeRepeating(&TimerHost::Tick, 1.0f, 0.25f);  // frames 60, 75, 90
    // Ninety frames are 1.5 s, exactly when the third repeat (1.0 + 2 * 0.25) is due, so a call
    // due at the last frame's own time must still run in that frame.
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
    // At half speed each frame adds 1/120 s of scaled time, so this 0.5 s call needs 60 frames,
    // while the real call above needs 30.
    h.Invoke(&TimerHost::Tick, 0.5f);
    world.StepFrames(61);
    EXPECT_EQ(realFrame, 30);
    EXPECT_EQ(h.frames, (std::vector<int64_t>{60}));
}

// When the next live call is due, in real seconds from the frame's time (what a loop sleeping between
// frames wakes for): scaled calls by the time scale, cancelled calls and calls of dead owners left out.
TEST(Timers, TheNextDueCallIsKnownInRealSeconds) {
    // Infinity is the answer when no live call will ever come due, also for a scaled call while
    // the time scale is 0.
    const double none = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        float scale;
        bool scaled;
        bool cancel;
        bool ownerDies;
        double left;  // real seconds after a frame of 0.1 s, for a call made 0.5 s ahead
    };
    const Case cases[] = {
        {"a real call", 1, false, false, false, 0.4},
        {"a real call under half speed", 0.5f, false, false, false, 0.4},
        {"a scaled call under half speed", 0.5f, true, false, false, 0.9},
        {"a scaled call with time standing", 0, true, false, false, none},
        {"a cancelled call", 1, false, true, false, none},
        {"a call whose owner died", 1, false, false, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        EXPECT_EQ(world.NextTimerClockTime(), none);
        GameObject& owner = world.CreateObject("owner");
        TimerHost& h = owner.Add<TimerHost>();
        world.SetTimeScale(c.scale);
        const TimerToken t = world.Delay(
            &h, 0.5f, [] {}, c.scaled);
        if (c.cancel) world.CancelTimer(t);
        if (c.ownerDies) world.Destroy(owner);
        // One real frame of 0.1 s leaves 0.4 s of an unscaled call. At scale 0.5 it uses up only
        // 0.05 s of scaled time, and the remaining 0.45 s take 0.9 real seconds.
        world.StepFrames(1, 0.1);
        // Infinity has to be compared directly, because the difference of two infinities that
        // EXPECT_NEAR would compute is NaN.
        if (c.left == none)
            EXPECT_EQ(world.NextTimerClockTime(), none);
        else
            EXPECT_NEAR(world.NextTimerClockTime() - world.Clock().Now(), c.left, 1e-5);
    }
}

TEST(Timers, CancelByTokenAndByOwner) {
    World world;
    TimerHost& h = world.CreateObject("h").Add<TimerHost>();
    TimerToken t = h.Invoke(&TimerHost::Tick, 0.1f);
    h.InvokeRepeating(&TimerHost::Tick, 0.1f, 0.1f);
    // The token cancels only the single call. The repeating call, due at the same moment, still
    // fires at frame 6 and would fire next at frame 12, so seven frames give one entry.
    h.CancelInvoke(t);
    world.StepFrames(7);
    EXPECT_EQ(h.frames.size(), 1u);
    h.CancelAllInvokes();
    world.StepFrames(60);
    EXPECT_EQ(h.frames.size(), 1u);
    // An unchanged frame list alone would not show that the cancelled repeat is also gone from the
    // pending count.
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
            // The call is made during Update of frame 1 and is expected in frame 1, so the delayed
            // step has to come after Update. The flag keeps later updates from queuing more.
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
