// What user callbacks may do to the objects around them while the engine walks them: add, enable and
// activate components during a destroy, stop running sequences from inside nested ones, switch and
// re-parent objects during an activation walk. None of it may leave a freed component registered, free
// a running coroutine or leave the hierarchy inconsistent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/DenseList.h"
#include "platform/core/Log.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// A registry as the render and physics modules keep them: members join on enable, leave on disable.
struct Registry {
    DenseList<Component> members;
    // Counts members whose destructor ran while they still held a slot. The registry must outlive
    // its members, as their destructors write to it.
    int freedWhileRegistered = 0;
};

// A slot of -1 means not registered. The destructor relies on the list keeping slot_ up to date
// through Add and Remove, so a slot still held there shows that no OnDisable followed the last
// OnEnable.
class Member : public Component {
public:
    explicit Member(Registry& r) : registry_(r) {}
    ~Member() override {
        if (slot_ >= 0) {
            ++registry_.freedWhileRegistered;
            registry_.members.Remove(slot_);
        }
    }
    void OnEnable() override { registry_.members.Add(*this, slot_); }
    void OnDisable() override { registry_.members.Remove(slot_); }

private:
    Registry& registry_;
    int slot_ = -1;
};

// Runs an action from one of its own destroy callbacks.
class DestroyHook : public Component {
public:
    std::function<void()> onDisable, onDestroy;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

TEST(CallbackSafety, NothingJoinsARegistryFromADyingObject) {
    struct Case {
        const char* name;
        // Sets the hook up on the object about to be destroyed (`dying`, with an inactive child `sleeper`
        // holding a member that never woke, and a disabled member `idle`).
        std::function<void(DestroyHook&, GameObject& dying, GameObject& sleeper, Member& idle, Registry&)>
            arm;
    };
    const Case cases[] = {
        {"a component added from OnDestroy",
         [](DestroyHook& h, GameObject& dying, GameObject&, Member&, Registry& r) {
             // This runs after arm has returned, so the captures must refer to the objects
             // themselves, which the test's scope keeps, and not to locals of arm.
             h.onDestroy = [&dying, &r] { dying.Add<Member>(r); };
         }},
        {"a component added from OnDisable",
         [](DestroyHook& h, GameObject& dying, GameObject&, Member&, Registry& r) {
             h.onDisable = [&dying, &r] { dying.Add<Member>(r); };
         }},
        {"a disabled component enabled from OnDestroy",
         [](DestroyHook& h, GameObject&, GameObject&, Member& idle, Registry&) {
             h.onDestroy = [&idle] { idle.SetEnabled(true); };
         }},
        {"an inactive child activated from OnDestroy",
         [](DestroyHook& h, GameObject&, GameObject& sleeper, Member&, Registry&) {
             h.onDestroy = [&sleeper] { sleeper.SetActive(true); };
         }},
        {"an inactive child activated from OnDisable",
         [](DestroyHook& h, GameObject&, GameObject& sleeper, Member&, Registry&) {
             h.onDisable = [&sleeper] { sleeper.SetActive(true); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the world's scope so that it outlives the components, and so that the
        // last check also covers the world's own teardown.
        Registry registry;
        {
            World world;
            GameObject& dying = world.CreateObject("dying");
            auto& hook = dying.Add<DestroyHook>();
            auto& idle = dying.Add<Member>(registry);
            idle.SetEnabled(false);
            GameObject& sleeper = world.CreateObject("sleeper", &dying.GetTransform());
            // Switching the child off before it gets its member means that the member's OnEnable
            // has had no chance to run.
            sleeper.SetActive(false);
            sleeper.Add<Member>(registry);
            c.arm(hook, dying, sleeper, idle, registry);
            world.StepFrames(1);
            // With the registry empty before the destroy, a member found in it afterwards must
            // have joined during the teardown.
            ASSERT_TRUE(registry.members.Empty());

            world.Destroy(dying);
            world.StepFrames(1);
            EXPECT_TRUE(registry.members.Empty());
            EXPECT_EQ(registry.freedWhileRegistered, 0);
            // The object count covers the child as well as its parent, and the component count
            // includes a member that the callback managed to add.
            EXPECT_EQ(world.ObjectCount(), 0u);
            EXPECT_EQ(world.Counters().liveComponents, 0);
        }
        EXPECT_EQ(registry.freedWhileRegistered, 0);
    }
}

// Marks its destruction, so a test can see whether a coroutine frame was freed under its feet.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// Runs one sequence inside another so that the inner one can stop the outer one while the outer is
// still on the call stack. The log gives the order of events, and outerFramesFreed stays readable
// after the frame is gone because the component holds it.
struct Nesting : Component {
    std::vector<std::string> log;
    int outerFramesFreed = 0;
    Nesting* innerHost = this;  // whose sequence the outer one starts
    std::function<void()> innerAction;

    Sequence Outer() {
        FrameGuard guard{&outerFramesFreed};
        // A local of a coroutine lives in its frame, so reading note after the inner sequence has
        // run touches the memory that an early free would have released.
        std::string note = "after inner";
        // The inner sequence runs to its end within this call. A stop issued there reaches the
        // outer one in mid-run, so the outer frame must last until the co_await below, where the
        // sequence ends without writing "resumed".
        innerHost->StartSequence(innerHost->Inner());
        log.push_back(outerFramesFreed == 0 ? note : "frame freed while running");
        co_await NextFrame{};
        log.push_back("resumed");
    }
    Sequence Inner() {
        // The action comes before the log entry, so the entry also shows that the inner sequence
        // survives being stopped by its own action.
        innerAction();
        log.push_back("inner ran");
        co_return;
    }
};

TEST(CallbackSafety, ASequenceStoppedFromANestedOneEndsAtItsNextWait) {
    struct Case {
        const char* name;
        bool innerOnOther;                                // the inner sequence belongs to another component
        std::function<void(Nesting& outerOwner)> action;  // run by the inner sequence
    };
    const Case cases[] = {
        {"the inner stops its owner's sequences", false, [](Nesting& a) { a.StopAllSequences(); }},
        {"the inner deactivates the outer's object", false, [](Nesting& a) { a.Owner().SetActive(false); }},
        {"the inner stops every sequence of the world", false,
         [](Nesting& a) { a.GetWorld().Sequences().StopEverything(); }},
        {"another component's inner stops the outer's owner", true, [](Nesting& a) { a.StopAllSequences(); }},
        {"another component's inner deactivates the outer's object", true,
         [](Nesting& a) { a.Owner().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& a = world.CreateObject("a").Add<Nesting>();
        auto& b = world.CreateObject("b").Add<Nesting>();
        if (c.innerOnOther) a.innerHost = &b;
        a.innerAction = b.innerAction = [&] { c.action(a); };
        const SequenceHandle outer = a.StartSequence(a.Outer());
        EXPECT_FALSE(outer.IsRunning());
        // Two frames give NextFrame time to resume the outer sequence if the stop had been lost.
        world.StepFrames(2);
        // The inner sequence writes to its own host's log, so with another host a.log lacks its
        // entry.
        const std::vector<std::string> expected = c.innerOnOther
                                                      ? std::vector<std::string>{"after inner"}
                                                      : std::vector<std::string>{"inner ran", "after inner"};
        EXPECT_EQ(a.log, expected);
        // Zero would mean a leaked frame, and two a frame destroyed twice.
        EXPECT_EQ(a.outerFramesFreed, 1);
        EXPECT_EQ(world.Counters().runningSequences, 0);
    }
}

class Switcher : public Component {
public:
    std::function<void()> onEnable, onDisable;
    int updates = 0;
    void OnEnable() override {
        if (onEnable) onEnable();
    }
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void Update() override { ++updates; }
};

// Every object's flag matches its parent chain, and exactly the components of active objects are live.
void ExpectConsistent(GameObject& go) {
    const Transform* parent = go.GetTransform().Parent();
    // A root depends on its own flag alone. For a child the parent's state is taken as it stands,
    // since a walk that began at a root has already checked it.
    const bool expected = go.ActiveSelf() && (!parent || parent->Owner().ActiveInHierarchy());
    EXPECT_EQ(go.ActiveInHierarchy(), expected) << go.Name();
    if (auto* s = go.Find<Switcher>()) {
        EXPECT_EQ(s->IsActiveAndEnabled(), expected) << go.Name();
    }
    for (Transform* child : go.GetTransform().Children())
        ExpectConsistent(child->Owner());
}

TEST(CallbackSafety, ActivationCallbacksThatSwitchTheParentOffLeaveNoChildActive) {
    World world;
    GameObject& p = world.CreateObject("P");
    // P is off while the children are built, so A's hook first fires inside the SetActive(true)
    // walk below.
    p.SetActive(false);
    GameObject& a = world.CreateObject("A", &p.GetTransform());
    GameObject& b = world.CreateObject("B", &p.GetTransform());
    a.Add<Switcher>().onEnable = [&] { p.SetActive(false); };
    auto& bs = b.Add<Switcher>();

    p.SetActive(true);
    // The nested SetActive(false) must win over the outer call that is still under way, and B must
    // end up off whether or not the walk had reached it.
    EXPECT_FALSE(p.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
    ExpectConsistent(p);
    world.StepFrames(2);
    EXPECT_EQ(bs.updates, 0);
}

TEST(CallbackSafety, ASiblingMovedAwayDuringDeactivationSkipsNoOther) {
    World world;
    GameObject& p = world.CreateObject("P");
    GameObject& a = world.CreateObject("A", &p.GetTransform());
    GameObject& b = world.CreateObject("B", &p.GetTransform());
    GameObject& c = world.CreateObject("C", &p.GetTransform());
    // Detaching A shortens P's child list in mid-walk. A plain index loop would go from 0 to 1 and
    // find C there, passing over B.
    a.Add<Switcher>().onDisable = [&] { a.GetTransform().SetParent(nullptr); };
    auto& bs = b.Add<Switcher>();
    int bDisables = 0;
    bs.onDisable = [&] { ++bDisables; };
    c.Add<Switcher>();
    world.StepFrames(1);

    p.SetActive(false);
    EXPECT_EQ(bDisables, 1);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(a.ActiveInHierarchy()) << "A is a root now";
    ExpectConsistent(p);
    ExpectConsistent(a);
    const int before = bs.updates;
    world.StepFrames(1);
    EXPECT_EQ(bs.updates, before);
}

struct Marker : Component {};

TEST(CallbackSafety, ATemplateKeepsOnePrototypePerWorld) {
    auto tmpl = MakeTemplate("thing", [](GameObject& root) { root.Add<Marker>(); });
    World first;
    World second;
    Marker* inFirst = tmpl->PrototypeComponent<Marker>(first);
    const size_t firstCount = first.ObjectCount();
    // Alternating between the worlds would make a cache with a single entry rebuild the prototype
    // at each switch, and inFirst would no longer match.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(&tmpl->PrototypeComponent<Marker>(second)->Owner().GetWorld(), &second);
        EXPECT_EQ(tmpl->PrototypeComponent<Marker>(first), inFirst);
    }
    first.StepFrames(1);
    EXPECT_EQ(first.ObjectCount(), firstCount);
    EXPECT_EQ(second.ObjectCount(), 2u) << "the prototype holder and one prototype";
}

TEST(CallbackSafety, ANonFiniteTimeScaleIsRefused) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        World world;
        struct Waiter : Component {
            int64_t resumed = 0;
            Sequence Wait() {
                co_await WaitSeconds{0.5f};
                resumed = Time().frameCount;
            }
        };
        auto& w = world.CreateObject("w").Add<Waiter>();
        int64_t fired = 0;
        // A valid scale goes in before the capture starts, so the one warning belongs to the
        // refused call and the scale to be kept is known.
        world.SetTimeScale(0.5f);
        LogCapture log;
        world.SetTimeScale(bad);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(world.Time().timeScale, 0.5f);
        world.Delay(&w, 0.5f, [&] { fired = world.Time().frameCount; });
        w.StartSequence(w.Wait());
        // At half speed, 0.5 s of game time takes 1 s of frames. Both waits end on frame 60, which
        // fits a step of 1/60 s; a bad scale let through would spoil the time and both waits.
        world.StepFrames(60);
        EXPECT_TRUE(std::isfinite(world.Time().time));
        EXPECT_EQ(fired, 60);
        EXPECT_EQ(w.resumed, 60);
    }
}

}  // namespace
}  // namespace sb
