// The module's own screens: the dialog's texts per message kind (with, without and with the wrong
// data), its OK button under real taps, the look of both templates as they fade and scale in and out,
// and screens destroyed while tweens and delayed calls still point at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestScene.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "ui/framework/DialogScreen.h"
#include "ui/framework/DialogScreenSettings.h"
#include "ui/framework/LoadingScreen.h"
#include "ui/framework/LoadingSpinner.h"

namespace sb::test {
namespace {

// Holds texts for two kinds. PurchaseFail must stay out of this list, because the "kind not
// configured" case below relies on its lookup failing.
std::shared_ptr<DialogScreenSettings> Dialogs() {
    auto s = std::make_shared<DialogScreenSettings>();
    s->dialogSettings = {{DialogScreenType::NoInternet, "No connection", "Check your network."},
                         {DialogScreenType::NotEnoughCurrency, "Not enough coins", "Play to earn more."}};
    return s;
}

// The base constructor has already made the manager and stepped one frame, so the settings arrive
// after the manager woke but before a dialog is shown.
struct DialogScene : ScreenTestScene {
    DialogScene() { manager->SetDialogPopupSettings(Dialogs()); }
    // Looks the dialog up afresh on every call. Showing another kind replaces the screen object,
    // so a pointer kept from before that would refer to the old one.
    DialogScreen* Dialog() { return manager->GetActiveScreen<DialogScreen>("Dialog"); }
};

TEST(DialogScreen, ShowsTheTextsOfItsKind) {
    DialogScene t;
    ASSERT_NE(t.manager->ShowDialogScreen(DialogScreenType::NoInternet), nullptr);
    ASSERT_NE(t.Dialog(), nullptr);
    EXPECT_EQ(t.Dialog()->HeaderText()->Text(), "No connection");
    EXPECT_EQ(t.Dialog()->BodyText()->Text(), "Check your network.");
    // Another kind replaces the dialog (one dialog at a time).
    t.manager->ShowDialogScreen(DialogScreenType::NotEnoughCurrency);
    EXPECT_EQ(t.manager->ActiveScreenCount(), 1u);
    EXPECT_EQ(t.Dialog()->HeaderText()->Text(), "Not enough coins");
}

TEST(DialogScreen, KindWithoutTextsShowsTheTemplateAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<AnimatedScreen*(UiScreenManager&)> show;
        std::vector<std::string> lines;
    };
    // Compared as a whole string with the logged line, so it has to match the message character
    // for character.
    const std::string wrongData =
        "[Module.Ui] Data for Dialog (DialogScreen) excepted to be as DialogScreenSettings.Data. Please, "
        "ensure you sent correct data type";
    for (const Case& c : {
             // An unconfigured kind logs two lines: the failed lookup first, then the dialog's
             // complaint about the data it got. The vectors are compared in order, so swapping the
             // two fails the case.
             Case{"kind not configured",
                  [](UiScreenManager& m) { return m.ShowDialogScreen(DialogScreenType::PurchaseFail); },
                  {"[Module.Ui] No data found for DialogScreenType=PurchaseFail in DialogScreenSettings",
                   wrongData}},
             Case{"no data", [](UiScreenManager& m) { return m.ShowScreen("Dialog"); }, {wrongData}},
             Case{"wrong data",
                  [](UiScreenManager& m) { return m.ShowScreen("Dialog", std::string("hello")); },
                  {wrongData}},
         }) {
        DialogScene t;
        // Drops whatever building the scene logged, so the comparison sees just the lines of this
        // show.
        t.log.Clear();
        ASSERT_NE(c.show(*t.manager), nullptr) << c.name;
        std::vector<std::string> info;
        for (const auto& line : t.log.Lines())
            if (line.level == LogLevel::Info) info.push_back(line.text);
        EXPECT_EQ(info, c.lines) << c.name;
        EXPECT_EQ(t.Dialog()->HeaderText()->Text(), "") << c.name;  // as in the template
    }
}

TEST(DialogScreen, TextsComeFromTheBuiltInResourcesWhenUnset) {
    // The plain scene is used instead of DialogScene because the latter sets dialog settings, and
    // then the asset database would not be needed for the texts.
    ScreenTestScene t;
    t.manager->SetResources(std::make_shared<AssetDatabase>(SKYBEAT_TEST_ASSETS));
    t.manager->ShowDialogScreen(DialogScreenType::VideoNotAvailable);
    auto* dialog = t.manager->GetActiveScreen<DialogScreen>("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HeaderText()->Text(), "Video not available");
}

TEST(DialogScreen, OkButtonHidesItOnceTheShowHasEnded) {
    DialogScene t;
    // A Ref turns false once its screen is destroyed, which lets the end of the test check the
    // destruction without touching a dead object.
    Ref<AnimatedScreen> dialog(t.manager->ShowDialogScreen(DialogScreenType::NoInternet));
    std::array<Vector2, 4> corners;
    ASSERT_TRUE(UiRect::Of(t.Dialog()->CloseButton()->Owner()).ScreenCorners(corners));
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the button's centre: (400,
    // 700) and (680, 820) would give (540, 760). It is measured once, before a frame has run, and
    // used for the taps during and after the show.
    const Vector2 ok = (corners[0] + corners[2]) * 0.5f;
    PointerTouchTracker pointer;
    // Press and release get a frame each, so the input system sees both states. A tap therefore
    // takes two frames, short enough for the first one to fall inside the show.
    auto tap = [&](Vector2 at) {
        pointer.Feed(t.world.Input(), true, at);
        t.world.StepFrames(1);
        pointer.Feed(t.world.Input(), false, at);
        t.world.StepFrames(1);
    };
    tap(ok);  // during the show: input is off
    t.Settle();
    // Had the first tap reached the button, the settling frames would have finished the hide and
    // emptied this reference.
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(t.manager->IsScreenActive("Dialog"));
    tap({100, 100});  // the backdrop takes stray taps
    EXPECT_TRUE(t.manager->IsScreenActive("Dialog"));
    tap(ok);
    t.Settle();
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(t.InputOn());
}

// Group alpha and scale of a screen, frame by frame.
struct Look {
    float alpha, scale;
};
// Samples after each frame and stops when the screen is gone, so the result can be shorter than
// the frames asked for. A screen destroyed in the 12th frame gives 11 entries, the last from its
// final living frame.
std::vector<Look> Track(ScreenTestScene& t, const Ref<AnimatedScreen>& s, int frames) {
    std::vector<Look> out;
    for (int i = 0; i < frames && s; ++i) {
        t.world.StepFrames(1);
        // The frame just stepped may have destroyed the screen, so the loop condition alone does
        // not protect this access.
        if (s) out.push_back({s->Owner().Find<UiGroup>()->Alpha(), s->GetTransform().LocalScale().x});
    }
    return out;
}

TEST(ModuleScreens, FadeAndScaleInThenFadeOut) {
    for (const char* key : {"Dialog", "Loading"}) {
        ScreenTestScene t;
        Ref<AnimatedScreen> s = t.Show(key);
        std::vector<Look> in = Track(t, s, 30);
        // Guards the fixed indices 2 and 8 below, and fails if the screen vanishes during its
        // show.
        ASSERT_GE(in.size(), 20u) << key;
        EXPECT_LT(in.front().alpha, 0.2f) << key;
        EXPECT_LT(in.front().scale, 0.95f) << key;
        EXPECT_GT(in[8].alpha, in[2].alpha) << key;
        EXPECT_GT(in[8].scale, in[2].scale) << key;
        EXPECT_FLOAT_EQ(in.back().alpha, 1.0f) << key;
        EXPECT_FLOAT_EQ(in.back().scale, 1.0f) << key;

        t.manager->HideScreen(key);
        std::vector<Look> out = Track(t, s, 30);
        // Keeps size() - 2 from wrapping around and requires the hide to last several frames. With
        // 12 samples the next check reads out[10].
        ASSERT_GE(out.size(), 6u) << key;
        EXPECT_LT(out[out.size() - 2].alpha, 0.3f) << key;
        EXPECT_FALSE(s) << key;
    }
}

// Width in pixels of everything drawn, and the number of quads.
std::pair<float, size_t> Drawn(World& world) {
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
    // The bounds start inverted so that the first vertex replaces both. If nothing is drawn they
    // stay as they are and the width comes out near -2e9.
    float minX = 1e9f, maxX = -1e9f;
    size_t quads = 0;
    for (const UiDrawList& l : lists) {
        quads += l.QuadCount();
        for (const UiVertex& v : l.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
    }
    return {maxX - minX, quads};
}

TEST(ModuleScreens, TemplatesDrawAFinishedScreen) {
    ScreenTestScene t;
    t.Show("Dialog");
    t.world.StepFrames(4);
    // Has to be measured before Settle lets the show finish. The 1060 limit below corresponds to a
    // scale under about 0.98 (1060 / 1080).
    const float widthMidShow = Drawn(t.world).first;
    t.Settle();
    const auto [width, quads] = Drawn(t.world);
    EXPECT_NEAR(width, 1080, 1);    // the backdrop covers the screen at rest
    EXPECT_LT(widthMidShow, 1060);  // and is drawn scaled down while the show plays
    // Backdrop, rim, panel and button panels (nine-sliced) and the glyphs of "OK".
    EXPECT_GT(quads, 20u);
    DialogScreen* d = t.manager->GetActiveScreen<DialogScreen>("Dialog");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->CloseButton(), nullptr);
    EXPECT_EQ(d->CloseButton()->Owner().FindInChildren<Label>()->Text(), "OK");

    ScreenTestScene l;
    Ref<AnimatedScreen> loading = l.Show("Loading");
    l.Settle();
    LoadingSpinner* spinner = loading->Owner().FindInChildren<LoadingSpinner>();
    ASSERT_NE(spinner, nullptr);
    // Read after the show has settled, so a change of angle comes from the spinner's own turning
    // and not from the screen's transition.
    const float before = spinner->GetTransform().LocalEulerAngles().z;
    l.world.StepFrames(10);
    EXPECT_NE(spinner->GetTransform().LocalEulerAngles().z, before);  // it turns
}

TEST(ModuleScreens, ScreenDestroyedUnderItsTweensAndDelayedCallsIsLeftAlone) {
    ScreenTestScene t;
    Ref<AnimatedScreen> loading = t.Show("Loading");
    t.world.StepFrames(3);
    int calls = 0;
    TweenEngine& tweens = TweenEngine::Install(t.world);
    // A plain reference, valid while the screen lives. After the immediate hide the test goes back
    // to the Ref, which can tell that the screen is gone.
    AnimatedScreen& screen = *loading;
    // Four different ways to schedule a callback follow, all bound to the screen or its transform.
    // Destroying the screen has to cancel every one of them.
    tweens.DelayedCall(screen, 0.5f, [&] { ++calls; });
    tweens::MoveLocalYTo(screen.GetTransform(), 300, 1.0f).OnComplete([&] { ++calls; });
    screen.Invoke([&] { ++calls; }, 0.5f);
    t.world.Delay(&screen, 0.5f, [&] { ++calls; });
    // The delayed call and the move account for two, so something more must be live, such as the
    // spinner's endless tween.
    EXPECT_GT(tweens.LiveCount(), 2);

    t.manager->HideScreenImmediately("Loading");  // mid-show, the spinner still turning
    // Longer than the 0.5 s delays and the 1 s move, so a callback that survived the screen would
    // have run by now.
    t.world.StepSeconds(2);
    EXPECT_FALSE(loading);
    EXPECT_EQ(calls, 0);
    // The endless spinner tween would not finish by itself, so reaching zero shows that
    // destruction removed it.
    EXPECT_EQ(tweens.LiveCount(), 0);
    // The screen went away mid-show, so the block on input taken by that show must be released
    // even though the show did not play out.
    EXPECT_TRUE(t.InputOn());
}

}  // namespace
}  // namespace sb::test
