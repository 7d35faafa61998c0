// The manager's start-up and its life across scenes: the older manager wins, a scene without an input
// event system gets one (kept across scenes, destroyed with the manager), and screens of an unloaded
// scene leave neither stale entries nor a blocked UI behind.
#include <gtest/gtest.h>

#include "ScreenTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "ui/framework/ViewsSorter.h"

namespace sb::test {
namespace {

TEST(UiScreenManagerStartup, TheOlderManagerWins) {
    ScreenTestScene t;
    Ref<GameObject> second(t.world.CreateObject("Second"));
    UiScreenManager& newcomer = t.AddManager(*second);
    EXPECT_TRUE(t.log.Contains(
        LogLevel::Info,
        "[Module.Ui] Duplicate UiScreenManager found. Duplicate of singleton has been deleted"));
    EXPECT_EQ(UiScreenManager::Instance(t.world), t.manager);
    EXPECT_NE(&newcomer, t.manager);
    t.world.StepFrames(1);
    EXPECT_FALSE(second);  // the newcomer's whole object went
    EXPECT_NE(t.manager->ShowScreen("A"), nullptr);

    // Once the first is gone, the next one registers.
    t.world.Destroy(t.manager->Owner());
    t.world.StepFrames(1);
    EXPECT_EQ(UiScreenManager::Instance(t.world), nullptr);
    UiScreenManager& third = t.AddManager(t.world.CreateObject("Third"));
    EXPECT_EQ(UiScreenManager::Instance(t.world), &third);
}

TEST(UiScreenManagerStartup, SceneWithoutEventSystemGetsOneFromTheTemplate) {
    ScreenTestScene t(ScreenTestScene::Options{{"A"}, false, false});
    int built = 0;
    {
        World::BuildScope scope(t.world);
        UiScreenManager& m = t.world.CreateObject("UiScreenManager").Add<UiScreenManager>();
        m.SetViewsStorage(t.views);
        m.SetEventSystemPrefab(MakeTemplate("EventSystem", [&](GameObject& root) {
            ++built;
            root.Add<UiInputSystem>();
        }));
        t.manager = &m;
    }
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(
        t.log.Contains(LogLevel::Warning,
                       "[Module.Ui] No EventSystem found on the scene. New EventSystem has been created"));
    EXPECT_FALSE(t.log.Contains("[Module.Ui] EventSystem was not found on the scene."));
    UiInputSystem* created = t.manager->CreatedEventSystem();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->Owner().KeptAcrossScenes());
    EXPECT_TRUE(t.manager->Owner().KeptAcrossScenes());

    // It is the one the screens switch off.
    t.eventSystem = created;
    t.Show("A");
    EXPECT_FALSE(created->Enabled());
    t.Settle();
    EXPECT_TRUE(created->Enabled());

    Ref<GameObject> createdObject(created->Owner());
    t.world.Destroy(t.manager->Owner());
    t.world.StepFrames(1);
    EXPECT_FALSE(createdObject);
}

TEST(UiScreenManagerStartup, EventSystemTemplateWithoutOneIsReported) {
    ScreenTestScene t(ScreenTestScene::Options{{"A"}, false, false});
    {
        World::BuildScope scope(t.world);
        UiScreenManager& m = t.world.CreateObject("UiScreenManager").Add<UiScreenManager>();
        m.SetViewsStorage(t.views);
        m.SetEventSystemPrefab(MakeTemplate("Empty", [](GameObject&) {}));
        t.manager = &m;
    }
    EXPECT_TRUE(t.log.Contains(LogLevel::Warning, "[Module.Ui] No EventSystem found on the scene."));
    EXPECT_TRUE(t.log.Contains(LogLevel::Warning, "[Module.Ui] EventSystem was not found on the scene."));
    // Screens still show and hide; there is just nothing to switch.
    Ref<AnimatedScreen> a = t.Show("A");
    t.Settle();
    t.manager->HideScreen("A");
    t.Settle();
    EXPECT_FALSE(a);
}

TEST(UiScreenManagerStartup, ScreensOfAnUnloadedSceneLeaveNothingBlocked) {
    // Either each scene brings its own event system, or the manager made one that outlives the scenes.
    for (bool scenesHaveEventSystems : {true, false}) {
        SCOPED_TRACE(scenesHaveEventSystems ? "event system per scene" : "event system kept by the manager");
        ScreenTestScene t(ScreenTestScene::Options{{"A", "B"}, false, false});
        for (int index : {0, 1})
            t.world.RegisterScene(
                SceneDefinition{index, "Scene" + std::to_string(index), [&, index](World& w) {
                                    if (scenesHaveEventSystems)
                                        w.CreateObject("EventSystem").Add<UiInputSystem>();
                                    if (index == 0) t.manager = &t.AddManager(w.CreateObject("Ui"));
                                }});
        t.world.LoadScene(0);
        t.world.StepFrames(1);
        ASSERT_NE(t.manager, nullptr);
        Ref<UiScreenManager> manager(t.manager);

        Ref<AnimatedScreen> a = t.Show("A");  // mid-show when its scene goes
        t.world.StepFrames(2);
        t.world.LoadScene(1);
        t.world.StepFrames(1);
        ASSERT_TRUE(manager);
        EXPECT_FALSE(a);
        EXPECT_FALSE(manager->IsScreenActive("A"));
        EXPECT_EQ(manager->ActiveScreenCount(), 0u);
        EXPECT_EQ(t.Blocks(), 0u);
        UiInputSystem* current = t.world.FindFirst<UiInputSystem>();
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->Enabled());

        // The event system of the scene now loaded is the one blocked from now on.
        Ref<AnimatedScreen> b = t.Show("B");
        EXPECT_FALSE(current->Enabled());
        t.Settle();
        EXPECT_TRUE(current->Enabled());
        EXPECT_EQ(b->SortingOrder(), 10);  // the dead screen no longer takes a place in the order
        EXPECT_EQ(ViewsSorter::Of(t.world).Count(), 1u);
    }
}

}  // namespace
}  // namespace sb::test
