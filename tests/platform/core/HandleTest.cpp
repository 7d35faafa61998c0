// Weak handles and destruction: nothing runs on, or reads from, a destroyed object; destroying a
// component leaves its object alive.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// Counter counts through a pointer to an int that the test owns, so hits can be read after the
// component is gone. The destruction tests queue an object or component with the World, then step
// a frame, since destruction waits for the frame's end. Ref handles then tell what is gone, where
// a plain reference would dangle.
struct Counter : Component {
    int* hits;
    explicit Counter(int* h) : hits(h) {}
    void Hit() { ++*hits; }
    Sequence Loop() {
        while (true) {
            ++*hits;
            co_await NextFrame{};
        }
    }
};

TEST(Handles, ReadEmptyAfterDestructionAtFrameEnd) {
    World world;
    GameObject& go = world.CreateObject("a");
    GameObject& child = world.CreateObject("b", &go.GetTransform());
    int hits = 0;
    Ref<Counter> c = go.Add<Counter>(&hits);
    Ref<GameObject> childRef = child;
    world.Destroy(go);
    EXPECT_TRUE(c) << "still readable during the frame";
    world.StepFrames(1);
    EXPECT_FALSE(c);
    EXPECT_FALSE(childRef) << "descendants go with their parent";
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Handles, DestroyingAComponentKeepsTheObject) {
    World world;
    GameObject& go = world.CreateObject("a");
    int hits = 0;
    Ref<Counter> c = go.Add<Counter>(&hits);
    Ref<GameObject> g = go;
    world.Destroy(*c);
    world.StepFrames(1);
    EXPECT_FALSE(c);
    EXPECT_TRUE(g);
    EXPECT_EQ(go.Find<Counter>(), nullptr);
}

// Every kind of pending callback aimed at an object that is destroyed before it fires.
TEST(Handles, PendingCallbacksOfDestroyedOwnersNeverRun) {
    World world;
    int hits = 0;
    Event<> event;
    GameObject& go = world.CreateObject("target");
    Counter& c = go.Add<Counter>(&hits);
    event.Add(c, &Counter::Hit);
    // Captures hits and not c, so a late run would show only in the count.
    event.Add(c, [&hits] { ++hits; });
    c.Invoke(&Counter::Hit, 0.5f);
    c.InvokeRepeating(&Counter::Hit, 0.1f, 0.1f);
    world.Delay(
        &c, 0.2f, [&hits] { ++hits; }, false);
    c.StartSequence(c.Loop());
    ASSERT_EQ(hits, 1) << "the sequence ran up to its first wait";
    world.Destroy(go);
    world.StepFrames(1);
    // Only calls made after the destroying frame count from here. The 120 frames of 1/60 s make 2
    // s, past the delays of 0.1, 0.2 and 0.5 s.
    hits = 0;
    event.Raise();
    world.StepFrames(120);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(event.ListenerCount(), 0u);
    EngineCounters counters = world.Counters();
    EXPECT_EQ(counters.runningSequences, 0);
    EXPECT_EQ(counters.pendingDelayedCalls, 0);
    EXPECT_EQ(counters.liveObjects, 0);
}

TEST(Handles, DestroyDuringOwnCallbacksIsSafe) {
    World world;
    struct SelfDestroy : Component {
        void Update() override {
            GetWorld().Destroy(Owner());
            GetWorld().Destroy(Owner());  // twice is harmless
        }
        // The replacement has no SelfDestroy, so the chain ends with it. Had the double Destroy
        // run this twice, two objects would be left instead of one.
        void OnDestroy() override { GetWorld().CreateObject("replacement"); }
    };
    world.CreateObject("a").Add<SelfDestroy>();
    world.StepFrames(2);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Handles, ReparentingUnderDescendantIsRefused) {
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b", &a.GetTransform());
    // Accepting either call would close a loop of parents, and a walk up to the root would never
    // end.
    EXPECT_FALSE(a.GetTransform().SetParent(&b.GetTransform()));
    EXPECT_FALSE(a.GetTransform().SetParent(&a.GetTransform()));
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

}  // namespace
}  // namespace sb
