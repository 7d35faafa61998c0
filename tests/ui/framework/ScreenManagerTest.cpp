// The screen manager: a screen's life from ShowScreen to the end of its hide, showing a key that is
// already active, keys without a template, the draw order closing up, hiding all but some keys, hiding
// keys that are not active, typed lookups and the catalogue's problems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestScene.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/ViewsSorter.h"

namespace sb::test {
namespace {

using Lines = std::vector<std::string>;

TEST(UiScreenManager, ScreenLivesFromShowToTheEndOfItsHide) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A", 7);
    ASSERT_TRUE(a);
    // Data reaches the screen before it is initialised or shown, while its object is still inactive.
    EXPECT_EQ(t.journal.lines, (Lines{"A:data", "A:buttons"}));
    EXPECT_FALSE(static_cast<TestScreen*>(a.Get())->activeWhenDataSet);
    EXPECT_EQ(std::any_cast<int>(a->Data()), 7);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_EQ(a->MainCanvas()->RenderMode(), CanvasRenderMode::CameraSpace);
    EXPECT_EQ(a->MainCanvas()->GetCamera(), t.camera.Get());
    EXPECT_TRUE(t.manager->IsScreenActive("A"));
    EXPECT_FALSE(t.InputOn());

    t.Settle();
    EXPECT_EQ(t.journal.lines, (Lines{"A:data", "A:buttons", "A:show-begin", "A:show-end"}));
    EXPECT_TRUE(t.InputOn());

    int hidden = 0;
    t.journal.lines.clear();
    t.manager->HideScreen("A", [&](AnimatedView& v) {
        EXPECT_EQ(&v, a.Get());
        ++hidden;
    });
    EXPECT_EQ(t.journal.lines, (Lines{"A:unbuttons"}));  // buttons go before the hide plays
    EXPECT_FALSE(t.InputOn());
    t.Settle();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(t.journal.lines, (Lines{"A:unbuttons", "A:hide-begin", "A:hide-end"}));
    EXPECT_FALSE(a);  // destroyed at the end of the frame its hide ended in
    EXPECT_FALSE(t.manager->IsScreenActive("A"));
    EXPECT_EQ(t.manager->ActiveScreenCount(), 0u);
    EXPECT_EQ(ViewsSorter::Of(t.world).Count(), 0u);
    EXPECT_TRUE(t.InputOn());
}

TEST(UiScreenManager, ShowingAnActiveKeyEndsTheOldScreenFirst) {
    ScreenTestScene t;
    Ref<AnimatedScreen> first = t.Show("A");
    t.world.StepFrames(3);  // mid-show
    t.journal.lines.clear();
    Ref<AnimatedScreen> second = t.Show("A");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second.SameAs(first));
    // The old one ended at once (no hide animation, no button unwiring), then the new one was made.
    EXPECT_EQ(t.journal.lines, (Lines{"A:hide-begin", "A:hide-end", "A:data", "A:buttons"}));
    EXPECT_TRUE(t.log.Contains(LogLevel::Warning,
                               "[Module.Ui] Trying to show already active AnimatedScreen with type A. The "
                               "previous has been hidden."));
    EXPECT_EQ(t.manager->ActiveScreenCount(), 1u);
    EXPECT_EQ(t.manager->GetActiveScreen<TestScreen>("A"), second.Get());
    t.world.StepFrames(1);
    EXPECT_FALSE(first);
    t.Settle();
    EXPECT_TRUE(t.InputOn());  // the old screen's show never ended, yet nothing stays blocked
    EXPECT_EQ(second->SortingOrder(), 10);
}

TEST(UiScreenManager, KeyWithoutTemplateReturnsNoneAndLogsBothLines) {
    ScreenTestScene t;
    t.Show("A");
    t.log.Clear();
    EXPECT_EQ(t.manager->ShowScreen("Missing"), nullptr);
    EXPECT_EQ(t.manager->ShowScreen("a"), nullptr);  // keys are case-sensitive
    ASSERT_EQ(t.log.Lines().size(), 4u);
    EXPECT_EQ(t.log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(t.log.Lines()[0].text,
              "[Module.Ui] Prefab with key = Missing not found. Make sure prefab exists in ViewsStorage");
    EXPECT_EQ(t.log.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(t.log.Lines()[1].text, "[Module.Ui] AnimatedScreen prefab missing for type Missing");
    EXPECT_EQ(t.manager->ActiveScreenCount(), 1u);
    EXPECT_EQ(t.Blocks(), 1u);  // only A's show
}

TEST(UiScreenManager, DrawOrderClosesUpWhenAScreenEnds) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A"), b = t.Show("B"), c = t.Show("C");
    auto expect = [](const Ref<AnimatedScreen>& s, int order, float z) {
        EXPECT_EQ(s->SortingOrder(), order);
        EXPECT_EQ(s->MainCanvas()->SortingOrder(), order);
        EXPECT_FLOAT_EQ(s->PositionZ(), z);
        EXPECT_FLOAT_EQ(s->GetTransform().Position().z, z);
    };
    expect(a, 10, -10);
    expect(b, 20, -20);
    expect(c, 30, -30);
    t.manager->HideScreenImmediately("B");
    expect(a, 10, -10);
    expect(c, 20, -20);
    // A new screen goes on top of what is left.
    Ref<AnimatedScreen> b2 = t.Show("B");
    expect(b2, 30, -30);
}

TEST(UiScreenManager, HideAllScreensImmediatelyKeepsOnlyTheExceptions) {
    struct Case {
        std::vector<std::string_view> except;
        Lines remaining;
    };
    for (const Case& c : {Case{{}, {}}, Case{{"MainMenu"}, {"MainMenu"}},
                          Case{{"MainMenu", "B", "Nothing"}, {"MainMenu", "B"}}}) {
        ScreenTestScene t(ScreenTestScene::Options{{"MainMenu", "A", "B"}});
        for (const char* key : {"MainMenu", "A", "B"})
            t.Show(key);
        t.Settle();
        t.journal.lines.clear();
        t.manager->HideAllScreensImmediately(std::span<const std::string_view>(c.except));
        Lines remaining;
        for (const char* key : {"MainMenu", "A", "B"})
            if (t.manager->IsScreenActive(key)) remaining.push_back(key);
        EXPECT_EQ(remaining, c.remaining) << c.except.size();
        EXPECT_EQ(t.journal.Count("A:hide-end"), 1);
        EXPECT_EQ(t.journal.Count("A:unbuttons"), 0);  // ended, not hidden: buttons are not unwired
        t.world.StepFrames(1);
        EXPECT_EQ(t.world.Service<ViewsSorter>()->Count(), c.remaining.size());
    }
}

TEST(UiScreenManager, HidingAKeyThatIsNotActiveDoesNothing) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A");
    t.Settle();
    int calls = 0;
    t.journal.lines.clear();
    t.manager->HideScreen("B", [&](AnimatedView&) { ++calls; });
    t.manager->HideScreenImmediately("Missing");
    t.Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t.journal.lines.empty());
    EXPECT_TRUE(a);
    EXPECT_TRUE(t.InputOn());

    // Nor after a screen of that key has gone.
    t.manager->HideScreenImmediately("A");
    t.manager->HideScreen("A", [&](AnimatedView&) { ++calls; });
    t.Settle();
    EXPECT_EQ(calls, 0);
}

TEST(UiScreenManager, HideCallbacksAddUpAndRunOnce) {
    ScreenTestScene t;
    t.Show("A");
    t.Settle();
    Lines calls;
    t.manager->HideScreen("A", [&](AnimatedView&) { calls.push_back("first"); });
    t.manager->HideScreen("A", [&](AnimatedView&) { calls.push_back("second"); });
    t.Settle();
    EXPECT_EQ(calls, (Lines{"first", "second"}));
    EXPECT_TRUE(t.InputOn());
}

TEST(UiScreenManager, TypedLookups) {
    ScreenTestScene t;
    t.AddTestScreen<OtherScreen>("Other");
    AnimatedScreen* a = t.manager->ShowScreen("A");
    AnimatedScreen* other = t.manager->ShowScreen("Other");
    EXPECT_EQ(t.manager->GetActiveScreen<TestScreen>("A"), a);
    EXPECT_EQ(t.manager->GetActiveScreen<OtherScreen>("Other"), other);
    EXPECT_EQ(t.manager->GetActiveScreen<TestScreen>(), a);  // first in show order of that class
    EXPECT_EQ(t.manager->GetActiveScreen<OtherScreen>(), other);
    EXPECT_EQ(t.manager->GetActiveScreen<TestScreen>("B"), nullptr);
    t.log.Clear();
    EXPECT_EQ(t.manager->GetActiveScreen<OtherScreen>("A"), nullptr);
    EXPECT_TRUE(
        t.log.Contains(LogLevel::Error, "[Module.Ui] The active screen with key = A is a TestScreen"));
}

TEST(UiScreenManager, CatalogueProblemsAreReportedOnceAndSkipped) {
    ScreenTestScene t;
    t.views->animatorScreens.insert(t.views->animatorScreens.begin(),
                                    {AssetRef("Test/Unregistered"), AssetRef(), AssetRef("Test/NoScreen")});
    ScreenTemplateRegistry::Of(t.world).Register("Test/NoScreen",
                                                 [](GameObject& root) { BuildScreenRoot(root); });
    EXPECT_NE(t.manager->ShowScreen("A"), nullptr);
    EXPECT_NE(t.manager->ShowScreen("B"), nullptr);
    EXPECT_EQ(t.log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(
        t.log.Contains("[Module.Ui] No screen template is registered under the name Test/Unregistered"));
    EXPECT_TRUE(t.log.Contains("[Module.Ui] Screen template Test/NoScreen builds no AnimatedScreen"));
}

TEST(UiScreenManager, CatalogueIsLoadedFromTheBuiltInResourcesWhenUnset) {
    ScreenTestScene t(ScreenTestScene::Options{{}, true, false});
    GameObject& go = t.world.CreateObject("UiScreenManager");
    UiScreenManager* m;
    {
        World::BuildScope scope(t.world);
        m = &go.Add<UiScreenManager>();
        m->SetResources(std::make_shared<AssetDatabase>(SKYBEAT_TEST_ASSETS));
    }
    t.world.StepFrames(1);
    // The shipped catalogue lists every game screen; the two of the module are registered here.
    ASSERT_NE(m->ShowScreen("Loading"), nullptr);
    EXPECT_TRUE(m->IsScreenActive("Loading"));

    // Without assets to load from, the manager says so once and finds nothing.
    ScreenTestScene bare(ScreenTestScene::Options{{}, true, false});
    UiScreenManager& unset = [&]() -> UiScreenManager& {
        World::BuildScope scope(bare.world);
        return bare.world.CreateObject("UiScreenManager").Add<UiScreenManager>();
    }();
    EXPECT_EQ(unset.ShowScreen("Loading"), nullptr);
    EXPECT_EQ(unset.ShowScreen("Loading"), nullptr);
    EXPECT_EQ(bare.log.Count(LogLevel::Warning), 3u);  // the missing assets once, the missing template twice
}

}  // namespace
}  // namespace sb::test
