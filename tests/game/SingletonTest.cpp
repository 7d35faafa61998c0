// Scene singletons: the newest instance wins, the older component (not its object) is destroyed, and
// the manager list creates its templates in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Singleton.h"
#include "game/SingletonManager.h"

namespace sb {
namespace {

// Checks Singleton and SingletonManager with a small component that writes its tag to a shared log
// when it awakes. The templates fill in the log and tag before Awake runs, while the first two
// tests leave the log null and record nothing. Replacement shows in Instance at once, but the
// tests step a frame before they look for destroyed components.
struct Manager : Singleton<Manager> {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Awake() override {
        Singleton<Manager>::Awake();
        if (log) log->push_back("awake " + tag);
    }
};

TEST(Singleton, NewestInstanceWinsAndTheOlderComponentGoes) {
    World world;
    GameObject& a = world.CreateObject("a");
    Manager& first = a.Add<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    // A Ref turns false when its component is destroyed, whereas the plain reference `first` must
    // not be used after the frame step.
    Ref<Manager> firstRef = first;
    GameObject& b = world.CreateObject("b");
    Manager& second = b.Add<Manager>();
    EXPECT_EQ(Manager::Instance(), &second);
    world.StepFrames(1);
    EXPECT_FALSE(firstRef) << "the older component is destroyed";
    EXPECT_EQ(world.ObjectCount(), 2u) << "its object stays";
    EXPECT_EQ(Manager::Instance(), &second);
}

TEST(Singleton, DestroyedInstanceReadsAsNoneWithoutBeingCleared) {
    World world;
    GameObject& a = world.CreateObject("a");
    a.Add<Manager>();
    world.Destroy(a);
    world.StepFrames(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SingletonManager, CreatesTemplatesInListOrderSkippingEmptyEntries) {
    // Declared before the world so that it outlives the managers that point to it.
    std::vector<std::string> log;
    World world;
    auto make = [&](std::string tag) {
        // The tag is captured by value because the parameter of `make` is gone by the time the
        // template is built.
        return MakeTemplate("mgr-" + tag, [&log, tag](GameObject& root) {
            Manager& m = root.Add<Manager>();
            m.log = &log;
            m.tag = tag;
        });
    };
    GameObject& holder = world.CreateObject("holder");
    {
        World::BuildScope scope(world);  // like a scene build: the list is set before creation runs
        auto& sm = holder.Add<SingletonManager>();
        sm.singletonPrefabs = {make("one"), nullptr, make("two")};
    }
    // "one" awakes in full before "two" replaces it, and the null entry between them leaves no
    // trace.
    EXPECT_EQ(log, (std::vector<std::string>{"awake one", "awake two"}));
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->tag, "two");
}

}  // namespace
}  // namespace sb
