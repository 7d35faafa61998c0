// The toolkit's event bus: listeners only for events that exist, duplicate adds, removal by an equal
// callback, connection callbacks after removal and re-adding, the two separate families, listeners
// bound to engine objects, and every misuse message word for word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

// Works on the observer stored in the world, with toolkit printing switched on so that misuse
// messages reach the captured log.
class EventsObserverTest : public ::testing::Test {
protected:
    // Error lines the toolkit logger printed, without its tag.
    std::vector<std::string> Errors() const {
        // The tag is cut off by its length without being compared, so this relies on each error
        // line in the log coming from the toolkit logger. A line shorter than the tag would make
        // substr throw.
        std::vector<std::string> out;
        for (const auto& l : log_.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text.substr(TarnGamesLoger::kTag.size()));
        return out;
    }
    // Makes a listener that writes "tag:label:payload". The payload must be a std::string: a plain
    // literal would be stored in std::any as a const char* and the cast would throw, which is why
    // the tests that use it wrap their payloads.
    TwoArgAction Recorder(std::string tag) {
        return TwoArgAction([this, tag](const std::string& label, const std::any& payload) {
            calls_.push_back(tag + ":" + label + ":" + std::any_cast<std::string>(payload));
        });
    }

    TarnGamesLogerPrinting printing_;
    LogCapture log_;
    World world_;
    // Refers to an object owned by world_, so world_ has to be declared before it.
    EventsObserver& bus_ = EventsObserver::Instance(world_);
    std::vector<std::string> calls_;
};

// A receiver whose listener is a bound member function, so equal callbacks can be made again.
struct Counter {
    int calls = 0;
    void On(const std::string&, const std::any&) { ++calls; }
    void On3(const std::string&, const std::any&, const std::any&) { ++calls; }
};

TEST_F(EventsObserverTest, EveryMisuseIsReportedWithItsExactMessage) {
    struct Case {
        const char* what;
        std::function<void(EventsObserver&)> misuse;
        const char* message;
    };
    Counter c;
    // The spaces are part of the comparison and differ between the calls: InvokeEvent reports
    // "name= Nope  is not present", while Invoke reports "name=Nope wasnt Added". Tidying them
    // here or in the observer breaks the match.
    const Case cases[] = {
        {"AddEvent twice", [](EventsObserver& b) { b.AddEvent("Start"); },
         "Event with name= Start  is already presented in observer"},
        {"InvokeEvent of an absent name", [](EventsObserver& b) { b.InvokeEvent("Nope", "l", std::any()); },
         "Event with name= Nope  is not present in observer"},
        {"RemoveEvent of an absent name", [](EventsObserver& b) { b.RemoveEvent("Nope"); },
         "Event with name= Nope  wasnt presented for removal"},
        {"RegisterAction (two) of an absent name",
         [&](EventsObserver& b) { b.RegisterAction("Nope", TwoArgAction::Bind(c, &Counter::On)); },
         "Event with name= Nope wasnt Added"},
        {"RemoveAction (two) of an absent name",
         [&](EventsObserver& b) { b.RemoveAction("Nope", TwoArgAction::Bind(c, &Counter::On)); },
         "Event with name= Nope wasnt Added"},
        {"Invoke (two) of an absent name", [](EventsObserver& b) { b.Invoke("Nope", "l", std::any()); },
         "Event with name=Nope wasnt Added"},
        {"AddEvent2 twice", [](EventsObserver& b) { b.AddEvent2("RewardedFailed"); },
         "Event with name=RewardedFailed is already presented in observer"},
        {"RemoveEvent2 of an absent name", [](EventsObserver& b) { b.RemoveEvent2("Nope"); },
         "Event with name=Nope wasnt presented for removal"},
        {"RegisterAction (three) of an absent name",
         [&](EventsObserver& b) { b.RegisterAction("Nope", ThreeArgAction::Bind(c, &Counter::On3)); },
         "Event with name=Nope wasnt Added"},
        {"RemoveAction (three) of an absent name",
         [&](EventsObserver& b) { b.RemoveAction("Nope", ThreeArgAction::Bind(c, &Counter::On3)); },
         "Event with name=Nope wasnt Added"},
        {"Invoke (three) of an absent name",
         [](EventsObserver& b) { b.Invoke("Nope", "l", std::any(), std::any()); },
         "Event with name=Nope wasnt Added"},
    };
    // Both names must exist before the loop, since the two "twice" rows need a first add to
    // collide with. The other rows use "Nope", which is never added.
    bus_.AddEvent("Start");
    bus_.AddEvent2("RewardedFailed");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Cleared for each row, so that the comparison demands exactly one message and not just
        // the presence of the right one.
        log_.Clear();
        k.misuse(bus_);
        EXPECT_EQ(Errors(), std::vector<std::string>{k.message});
    }
    // Counter was offered only to events that do not exist, so none of the register, remove or
    // invoke rows may have reached it.
    EXPECT_EQ(c.calls, 0);
}

TEST_F(EventsObserverTest, MessagesAreDiscardedUnlessPrintingIsOn) {
    // The fixture switched printing on; a misuse that would otherwise be reported must now leave
    // no line at all.
    TarnGamesLoger::SetPrinting(false);
    bus_.RemoveEvent("Nope");
    EXPECT_TRUE(log_.Lines().empty());
}

// A dropped registration is not kept for later: adding the event afterwards starts it with no
// listeners, so the raise reaches nobody.
TEST_F(EventsObserverTest, ARegistrationBeforeTheAddIsDroppedForGood) {
    bus_.RegisterAction("Win", Recorder("early"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Event with name= Win wasnt Added"});
    TwoArgAction raise = bus_.AddEvent("Win");
    ASSERT_TRUE(raise);
    EXPECT_EQ(bus_.ListenerCount("Win"), 0u);
    raise("LevelComplete", std::string("3"));
    EXPECT_TRUE(calls_.empty());
}

TEST_F(EventsObserverTest, ADuplicateAddReturnsNoneAndTheFirstEventKeepsWorking) {
    TwoArgAction first = bus_.AddEvent("Start");
    bus_.RegisterAction("Start", Recorder("a"));
    bus_.RegisterAction("Start", Recorder("b"));
    // The second add returns an empty callback, which tests as false, and leaves the existing
    // event with both of its listeners. The callback from the first add therefore still reaches
    // them.
    EXPECT_FALSE(bus_.AddEvent("Start"));
    first("LevelStart", std::string("7"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"a:LevelStart:7", "b:LevelStart:7"}))
        << "in registration order";
}

TEST_F(EventsObserverTest, RemovingAnEqualCallbackTakesBackOneOfTwoRegistrations) {
    TwoArgAction raise = bus_.AddEvent("Win");
    Counter c, other;
    // Two Bind results are equal when they name the same object and the same member function, so
    // the caller need not keep the original callback to remove it later.
    bus_.RegisterAction("Win", TwoArgAction::Bind(c, &Counter::On));
    bus_.RegisterAction("Win", TwoArgAction::Bind(c, &Counter::On));
    raise("LevelComplete", std::any());
    EXPECT_EQ(c.calls, 2) << "registered twice, called twice";

    // Same member function but another object, so it equals neither registration. Removing a
    // callback that is not registered is silent; only an absent event name is reported.
    bus_.RemoveAction("Win", TwoArgAction::Bind(other, &Counter::On));  // never registered: nothing changes
    // Takes back a single registration, not each equal one, so the next raise calls the counter
    // once.
    bus_.RemoveAction("Win", TwoArgAction::Bind(c, &Counter::On));
    c.calls = 0;
    raise("LevelComplete", std::any());
    EXPECT_EQ(c.calls, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EventsObserverTest, FreeCallbacksAreEqualOnlyToTheirOwnCopies) {
    TwoArgAction raise = bus_.AddEvent("Win");
    TwoArgAction a = Recorder("a");
    // Built from the same code and the same tag, yet made separately, so it does not equal the
    // registered callback. A caller who wants to remove a free callback has to keep it or a copy
    // of it.
    TwoArgAction lookalike = Recorder("a");
    bus_.RegisterAction("Win", a);
    bus_.RemoveAction("Win", lookalike);
    EXPECT_EQ(bus_.ListenerCount("Win"), 1u);
    TwoArgAction copy = a;
    bus_.RemoveAction("Win", copy);
    EXPECT_EQ(bus_.ListenerCount("Win"), 0u);
}

// Having no listeners is a normal state, whether the event is raised through its connection
// callback or by name; only a missing event is an error.
TEST_F(EventsObserverTest, RaisingWithoutListenersDoesNothingAndReportsNothing) {
    TwoArgAction raise = bus_.AddEvent("Fail");
    raise("LevelFail", std::string("1"));
    bus_.InvokeEvent("Fail", "LevelFail", std::string("1"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(EventsObserverTest, AConnectionCallbackLooksItsNameUpEachTime) {
    const std::string name = AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow);
    TwoArgAction old = bus_.AddEvent(name);
    bus_.RegisterAction(name, Recorder("gone"));
    // Removal hands back a usable callback and drops the event together with its listeners.
    TwoArgAction handedBack = bus_.RemoveEvent(name);
    EXPECT_TRUE(handedBack);
    EXPECT_FALSE(bus_.HasEvent(name));

    // The connection callback holds the name and not the event, so with the event gone it fails
    // with the same message as a direct Invoke of an absent name.
    old("SubscriptionShow", std::string("1"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Event with name=SubscriptionShow wasnt Added"});
    EXPECT_TRUE(calls_.empty()) << "the removed event's listeners went with it";

    bus_.AddEvent(name);
    bus_.RegisterAction(name, Recorder("new"));
    // The same old callback now finds the event that was added again. Only "new" is called,
    // because "gone" was dropped with the first event.
    old("SubscriptionShow", std::string("1"));
    EXPECT_EQ(calls_, std::vector<std::string>{"new:SubscriptionShow:1"})
        << "the old callback raises the new event";
}

TEST_F(EventsObserverTest, TheTwoFamiliesHaveSeparateNames) {
    ThreeArgAction failed = bus_.AddEvent2("RewardedFailed");
    // The type of the callback selects the family. A TwoArgAction looks among the two-argument
    // events, where this name does not exist, and so is refused.
    bus_.RegisterAction("RewardedFailed", Recorder("two"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Event with name= RewardedFailed wasnt Added"});
    EXPECT_FALSE(bus_.HasEvent("RewardedFailed"));

    std::vector<std::string> seen;
    bus_.RegisterAction("RewardedFailed", ThreeArgAction([&](const std::string& label, const std::any& error,
                                                             const std::any& info) {
                            seen.push_back(label + "/" + std::any_cast<std::string>(error) + "/" +
                                           std::to_string(std::any_cast<int>(info)));
                        }));
    // The label and both payloads arrive in this order; the 4 is wrapped in std::any as an int,
    // which is the type the listener asks for.
    failed("unit-1", std::string("no fill"), 4);
    EXPECT_EQ(seen, std::vector<std::string>{"unit-1/no fill/4"});
    EXPECT_TRUE(calls_.empty());
}

TEST_F(EventsObserverTest, AListenerMayChangeTheBusWhileItRuns) {
    TwoArgAction raise = bus_.AddEvent("Win");
    // Declared before it is assigned so that the lambda can refer to it and remove itself; the
    // registered callback is a copy and therefore equal to it.
    TwoArgAction self;
    int late = 0;
    self = TwoArgAction([&](const std::string&, const std::any&) {
        bus_.RemoveAction("Win", self);
        bus_.RegisterAction("Win", TwoArgAction([&](const std::string&, const std::any&) { ++late; }));
        // Removing another event during a raise must be possible as well, so the bus cannot rely
        // on its collection of events staying unchanged while listeners run.
        bus_.RemoveEvent("Start");
    });
    bus_.AddEvent("Start");
    bus_.RegisterAction("Win", self);
    raise("LevelComplete", std::any());
    EXPECT_EQ(late, 0) << "a listener added during a raise runs from the next raise on";
    // By now the first listener is gone and the one it added is registered, so late becomes 1. Had
    // the first one stayed, it would have registered another listener and the count below would be
    // higher than 1.
    raise("LevelComplete", std::any());
    EXPECT_EQ(late, 1);
    EXPECT_EQ(bus_.ListenerCount("Win"), 1u) << "the first listener removed itself";
}

// A listener that lives on an engine object, so its lifetime ends with that object and not with a
// call to RemoveAction.
class Listener final : public Component {
public:
    int calls = 0;
    void On(const std::string&, const std::any&) { ++calls; }
};

TEST_F(EventsObserverTest, AListenerOfADestroyedObjectIsDroppedNotCalled) {
    TwoArgAction raise = bus_.AddEvent("Win");
    GameObject& go = world_.CreateObject("listener");
    Listener& listener = go.Add<Listener>();
    bus_.RegisterAction("Win", TwoArgAction::Bind(listener, &Listener::On));
    raise("LevelComplete", std::any());
    EXPECT_EQ(listener.calls, 1);
    world_.Destroy(go);
    // The count is read after a frame, when the destruction has been carried out. Nobody called
    // RemoveAction; the bus itself has to notice that the bound component is gone.
    world_.StepFrames(1);
    EXPECT_EQ(bus_.ListenerCount("Win"), 0u);
    raise("LevelComplete", std::any());  // ASan would catch a call into the freed component
}

// The callback outlives the observer that made it, so it has to detect this before any lookup. It
// stays silent, unlike a callback whose event was merely removed.
TEST_F(EventsObserverTest, AConnectionCallbackKeptPastItsObserverDoesNothing) {
    TwoArgAction kept;
    {
        EventsObserver alone;
        kept = alone.AddEvent("Win");
    }
    kept("LevelComplete", std::any());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(EventsObserverTest, OnlyTheFirstObserverOfAWorldIsStored) {
    // The fixture has already obtained the instance of this world, so the slot is taken: the new
    // observer is refused and bus_ stays valid.
    EXPECT_FALSE(EventsObserver::SetInstance(world_, std::make_unique<EventsObserver>()));
    EXPECT_EQ(&EventsObserver::Instance(world_), &bus_);
    World fresh;
    auto mine = std::make_unique<EventsObserver>();
    // Kept for the comparison, because ownership moves to the world on the next line.
    EventsObserver* raw = mine.get();
    EXPECT_TRUE(EventsObserver::SetInstance(fresh, std::move(mine)));
    EXPECT_EQ(&EventsObserver::Instance(fresh), raw);
}

}  // namespace
}  // namespace sb
