// Scenes: replacement, survival across loads, asynchronous loading with activation held back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"

namespace sb {
namespace {

struct DestroyLogger : Component {
    std::vector<std::string>* log;
    std::string tag;
    DestroyLogger(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnDestroy() override { log->push_back("destroyed " + tag); }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i)
            world.RegisterScene(
                {i, "scene" + std::to_string(i), [this, i](World& w) {
                     builds.push_back(i);
                     w.CreateObject("obj" + std::to_string(i)).Add<DestroyLogger>(&log, "s" + std::to_string(i));
                 }});
    }
    std::vector<int> builds;
    std::vector<std::string> log;  // outlives the world, whose teardown still writes to it
    World world;
};

TEST_F(SceneFixture, LoadingReplacesTheSceneAtFrameEnd) {
    world.LoadScene(0);
    world.StepFrames(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    Ref<DestroyLogger> first = world.FindFirst<DestroyLogger>();
    ASSERT_TRUE(first);
    world.LoadScene(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 0) << "not before the frame ends";
    world.StepFrames(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_FALSE(first);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed s0"}));
    EXPECT_EQ(builds, (std::vector<int>{0, 1}));
}

TEST_F(SceneFixture, KeptObjectsSurviveLoads) {
    world.LoadScene(0);
    world.StepFrames(1);
    GameObject& keeper = world.CreateObject("keeper");
    GameObject& child = world.CreateObject("child", &keeper.GetTransform());
    world.KeepAcrossScenes(child);  // a child keeps its root
    Ref<GameObject> k = keeper;
    world.LoadScene(1);
    world.StepFrames(1);
    world.LoadScene(0);
    world.StepFrames(1);
    EXPECT_TRUE(k);
    EXPECT_TRUE(k->KeptAcrossScenes());
}

TEST_F(SceneFixture, AsyncLoadHoldsAtNinetyPercentUntilReleased) {
    world.LoadScene(0);
    world.StepFrames(1);
    world.SetSceneLoadFrames(3);
    auto op = world.LoadSceneAsync(1);
    op->SetAllowActivation(false);
    bool completed = false;
    op->Completed().Add([&] { completed = true; });
    // Advancing until the load reaches 0.9, not while it is held there (a loop may run those frames
    // back to back, but must not spin through the hold).
    EXPECT_TRUE(world.SceneLoadAdvancing());
    std::vector<float> progress;
    std::vector<bool> advancing, held, replaced;
    for (int i = 0; i < 6; ++i) {
        world.StepFrames(1);
        progress.push_back(op->Progress());
        advancing.push_back(world.SceneLoadAdvancing());
        held.push_back(world.SceneLoadHeld());
        replaced.push_back(world.SceneReplacedInLastStep());
    }
    EXPECT_EQ(advancing, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(replaced, (std::vector<bool>(6, false)));
    EXPECT_NEAR(progress[0], 0.3f, 1e-5);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    op->SetAllowActivation(true);
    EXPECT_FALSE(world.SceneLoadHeld());
    world.StepFrames(1);
    // The step that let the scene in ended with it replaced; the next one is the scene's own.
    EXPECT_TRUE(world.SceneReplacedInLastStep());
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_FALSE(world.SceneLoadAdvancing());
    world.StepFrames(1);
    EXPECT_FALSE(world.SceneReplacedInLastStep());
}

TEST_F(SceneFixture, UnknownBuildIndexIsAnErrorNotACrash) {
    world.LoadScene(7);
    auto op = world.LoadSceneAsync(7);
    world.StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(world.ActiveSceneIndex(), -1);
}

}  // namespace
}  // namespace sb
