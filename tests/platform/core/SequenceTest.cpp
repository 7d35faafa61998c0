// Sequences on the virtual clock: waits, stopping, and ending with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SequenceRunner.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// Host runs coroutines that note each step with its frame number, so the tests can check both how
// far a sequence got and when. A sequence runs at once up to its first wait; after that it moves
// on only while the test steps the World. The tests cover timed and conditional waits, one
// sequence awaiting another, and the ways a sequence is stopped or refused.
struct Host : Component {
    std::vector<std::pair<const char*, int64_t>> log;
    void Note(const char* what) { log.emplace_back(what, Time().frameCount); }

    Sequence Waits() {
        Note("begin");
        co_await NextFrame{};
        Note("next frame");
        co_await WaitSeconds{0.5f};
        Note("half second");
        co_await WaitRealtime{0.25f};
        Note("quarter real");
        co_await WaitUntil{[this] { return flag; }};
        Note("flag");
    }
    Sequence Child() {
        co_await WaitSeconds{0.1f};
        Note("child done");
    }
    Sequence Parent() {
        // Child runs as a sequence of its own, and awaiting its handle holds Parent until it ends.
        co_await StartSequence(Child());
        Note("parent resumed");
    }
    bool flag = false;
};

TEST(Sequence, WaitsResumeOnTheRightFrames) {
    World world;
    Host& h = world.CreateObject("h").Add<Host>();
    world.SetTimeScale(2.0f);  // scaled waits go twice as fast, real ones do not
    h.StartSequence(h.Waits());
    ASSERT_EQ(h.log.size(), 1u) << "runs at once up to the first wait";
    world.StepFrames(1);  // frame 1
    EXPECT_STREQ(h.log.back().first, "next frame");
    // The wait begins in frame 1; 15 frames of 1/60 s at double speed make 0.5 s, which ends it in
    // frame 16.
    world.StepFrames(15);  // 0.25 s real = 0.5 s scaled
    EXPECT_STREQ(h.log.back().first, "half second");
    EXPECT_EQ(h.log.back().second, 16);
    world.StepFrames(15);
    EXPECT_STREQ(h.log.back().first, "quarter real");
    world.StepFrames(10);
    EXPECT_STREQ(h.log.back().first, "quarter real");
    h.flag = true;
    world.StepFrames(1);
    EXPECT_STREQ(h.log.back().first, "flag");
    EXPECT_EQ(world.Counters().runningSequences, 0);
}

TEST(Sequence, AwaitingAnotherSequence) {
    World world;
    Host& h = world.CreateObject("h").Add<Host>();
    h.StartSequence(h.Parent());
    world.StepFrames(7);
    ASSERT_EQ(h.log.size(), 2u);
    EXPECT_STREQ(h.log[0].first, "child done");
    EXPECT_STREQ(h.log[1].first, "parent resumed");
}

TEST(Sequence, EndsWhenOwnerDeactivatedOrStopped) {
    World world;
    GameObject& go = world.CreateObject("h");
    Host& h = go.Add<Host>();
    h.StartSequence(h.Waits());
    // No frame passes between the two calls, so the sequence must end at the deactivation itself
    // and not at a later check.
    go.SetActive(false);
    go.SetActive(true);
    world.StepFrames(60);
    EXPECT_EQ(h.log.size(), 1u) << "deactivation ends the sequence for good";

    h.log.clear();
    SequenceHandle handle = h.StartSequence(h.Waits());
    EXPECT_TRUE(handle.IsRunning());
    h.StopAllSequences();
    EXPECT_FALSE(handle.IsRunning());
    world.StepFrames(5);
    // The one entry is the "begin" noted by the second start, after the log was cleared.
    EXPECT_EQ(h.log.size(), 1u);
}

TEST(Sequence, NotStartedOnInactiveOwner) {
    World world;
    GameObject& go = world.CreateObject("h");
    Host& h = go.Add<Host>();
    go.SetActive(false);
    SequenceHandle handle = h.StartSequence(h.Waits());
    EXPECT_FALSE(handle.IsRunning());
    // An empty log shows that not even the part before the first wait ran.
    EXPECT_TRUE(h.log.empty());
}

TEST(Sequence, StoppingItselfFromInside) {
    World world;
    struct Stopper : Component {
        int steps = 0;
        Sequence Run() {
            while (true) {
                ++steps;
                // Called from the running body, which still goes on to the co_await below and is
                // not resumed from it. The start makes steps 1, frames 1 and 2 make it 3, and the
                // other eight frames add nothing.
                if (steps == 3) StopAllSequences();
                co_await NextFrame{};
            }
        }
    };
    Stopper& s = world.CreateObject("s").Add<Stopper>();
    s.StartSequence(s.Run());
    world.StepFrames(10);
    EXPECT_EQ(s.steps, 3);
}

TEST(Sequence, AsyncSignalResumesOnMainThreadFrame) {
    World world;
    struct Waiter : Component {
        AsyncSignal signal;
        bool resumed = false;
        Sequence Run() {
            co_await signal;
            resumed = true;
        }
    };
    Waiter& w = world.CreateObject("w").Add<Waiter>();
    w.StartSequence(w.Run());
    world.StepFrames(3);
    EXPECT_FALSE(w.resumed);
    // The posted call runs within the next step, and the waiter resumes in that same step.
    world.PostToMainThread([&w] { w.signal.Set(); });
    world.StepFrames(1);
    EXPECT_TRUE(w.resumed);
}

}  // namespace
}  // namespace sb
