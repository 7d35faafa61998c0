// Life-cycle order of components: creation, enable, first frame, updates, disable, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace sb {
namespace {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& j, std::string tag) : journal_(j), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + "." + what); }
    Journal& journal_;
    std::string tag_;
};

TEST(Lifecycle, CallbacksRunInEngineOrderAcrossFrames) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    GameObject& go = world.CreateObject("a");
    go.Add<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    j.clear();
    world.StepFrames(2);
    EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    world.Destroy(go);
    EXPECT_TRUE(j.empty()) << "destruction is deferred";
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"})) << "no update once destroyed";
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    GameObject& go = world.CreateObject("a");
    go.SetActive(false);
    go.Add<Recorder>(j, "a");
    world.StepFrames(1);
    EXPECT_TRUE(j.empty());
    go.SetActive(true);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    j.clear();
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnEnable"})) << "Awake runs once";
    j.clear();
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ParentDeactivationReachesDescendantsButKeepsTheirOwnFlag) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    GameObject& parent = world.CreateObject("p");
    GameObject& child = world.CreateObject("c", &parent.GetTransform());
    child.Add<Recorder>(j, "c");
    j.clear();
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));
    world.StepFrames(1);
    EXPECT_EQ(j.size(), 1u) << "no update while an ancestor is inactive";
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetActive(true);
    EXPECT_EQ(j.back(), "c.OnEnable");
}

TEST(Lifecycle, DisabledComponentGetsStartOnlyWhenEnabled) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    GameObject& go = world.CreateObject("a");
    auto& r = go.Add<Recorder>(j, "a");
    r.SetEnabled(false);
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    j.clear();
    r.SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, TemplateHierarchyIsCompleteBeforeAnyAwake) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    struct Finder : Component {
        Journal& j;
        explicit Finder(Journal& jj) : j(jj) {}
        void Awake() override {
            j.push_back(Owner().FindInChildren<Recorder>() ? "child found" : "child missing");
        }
    };
    auto tmpl = MakeTemplate("thing", [&](GameObject& root) {
        root.Add<Finder>(j);
        world.CreateObject("inner", &root.GetTransform()).Add<Recorder>(j, "inner");
    });
    GameObject& copy = world.Spawn(tmpl);
    EXPECT_EQ(copy.Name(), "thing");
    EXPECT_EQ(j, (Journal{"child found", "inner.Awake", "inner.OnEnable"}));
}

TEST(Lifecycle, PrototypeIsNeverAwokenNorFound) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    auto tmpl = MakeTemplate("proto", [&](GameObject& root) {
        root.Add<Recorder>(j, "p");
        root.GetTransform().SetLocalScale({2, 2, 2});
    });
    GameObject& proto = tmpl->Prototype(world);
    EXPECT_EQ(proto.GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_NE(tmpl->PrototypeComponent<Recorder>(world), nullptr);
    world.StepFrames(2);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(world.FindFirst<Recorder>(true), nullptr);
    EXPECT_EQ(&tmpl->Prototype(world), &proto) << "built once";
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    struct Spawner : Component {
        Journal& j;
        bool done = false;
        explicit Spawner(Journal& jj) : j(jj) {}
        void Update() override {
            if (done) return;
            done = true;
            Owner().Add<Recorder>(j, "late");
        }
    };
    world.CreateObject("s").Add<Spawner>(j);
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"})) << "no update of any kind before its Start";
    j.clear();
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Objects and components destroyed together, in every relation to each other (a child queued with its
// parent, a component queued with its object, one destroyed before its first Start), leave the others
// updating in creation order, frame after frame.
TEST(Lifecycle, MixedDestructionKeepsTheOthersInCreationOrder) {
    Journal j;  // outlives the world: its teardown still reports OnDisable/OnDestroy
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject& go =
            world.CreateObject("o" + std::to_string(i), i == 3 ? &objects[2]->GetTransform() : nullptr);
        go.Add<Recorder>(j, std::to_string(i));
        objects.push_back(&go);
    }
    Recorder& fresh = objects[5]->Add<Recorder>(j, "5b");  // destroyed before its first Start
    world.Destroy(*objects[3]);
    world.Destroy(*objects[2]);  // the parent of 3
    world.Destroy(*objects[0]->Find<Recorder>());
    world.Destroy(*objects[0]);
    world.Destroy(fresh);
    world.StepFrames(1);
    EXPECT_EQ(world.ObjectCount(), 3u);
    EXPECT_EQ(world.Counters().liveComponents, 3);
    GameObject& late = world.CreateObject("o6");
    late.Add<Recorder>(j, "6");
    world.StepFrames(1);
    j.clear();
    world.StepFrames(1);
    EXPECT_EQ(j, (Journal{"1.Update", "4.Update", "5.Update", "6.Update", "1.LateUpdate", "4.LateUpdate",
                          "5.LateUpdate", "6.LateUpdate"}));
}

}  // namespace
}  // namespace sb
