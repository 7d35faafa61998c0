// Multicast events: order, changes while raising, removal of one of two equal registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// Has listeners append to a vector and compares that record after raising, so a lost, repeated or
// misplaced call shows up as a different list. Lambdas are removed through the token that Add
// returns, while Listener methods are removed by component and method and also leave the event
// when their component is destroyed.
struct Listener : Component {
    std::vector<int>* log;
    int tag;
    Listener(std::vector<int>* l, int t) : log(l), tag(t) {}
    // Packs who heard what into one number: tag 2 hearing 1 is stored as 201.
    void On(int v) { log->push_back(tag * 100 + v); }
};

TEST(Event, ListenersRunInOrderAdded) {
    Event<int> e;
    std::vector<int> log;
    e.Add([&](int v) { log.push_back(v); });
    e.Add([&](int v) { log.push_back(v * 10); });
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<int>{3, 30}));
}

TEST(Event, RaisingWithoutListenersDoesNothing) {
    Event<int, float> e;
    e.Raise(1, 2.0f);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, AddAndRemoveWhileRaising) {
    Event<> e;
    std::vector<std::string> log;
    ListenerToken second = 0;
    // The token is captured by reference because its listener is added only afterwards; it is
    // filled in before the first Raise.
    e.Add([&] {
        log.push_back("first");
        e.Remove(second);  // removed before it runs: not called
        e.Add([&] { log.push_back("added"); });
    });
    second = e.Add([&] { log.push_back("second"); });
    ListenerToken self = 0;
    self = e.Add([&] {
        log.push_back("self-removing");
        e.Remove(self);
    });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self-removing"}));
    log.clear();
    // The first listener now removes a token that is already gone and adds another listener, which
    // again has to wait for the next raise.
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, RemovingOneOfTwoEqualRegistrationsRemovesOne) {
    World world;
    std::vector<int> log;
    Listener& l = world.CreateObject("l").Add<Listener>(&log, 1);
    Event<int> e;
    e.Add(l, &Listener::On);
    e.Add(l, &Listener::On);
    // Takes out one of the pair, so the raise is heard once and a second Remove still succeeds; a
    // third finds nothing.
    EXPECT_TRUE(e.Remove(l, &Listener::On));
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105}));
    EXPECT_TRUE(e.Remove(l, &Listener::On));
    EXPECT_FALSE(e.Remove(l, &Listener::On));
}

TEST(Event, OwnedListenerDroppedWithItsOwner) {
    World world;
    std::vector<int> log;
    GameObject& go = world.CreateObject("l");
    Listener& l = go.Add<Listener>(&log, 2);
    Event<int> e;
    e.Add(l, &Listener::On);
    e.Raise(1);
    world.Destroy(go);
    world.StepFrames(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{201}));
    EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace sb
