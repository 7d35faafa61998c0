// The safe-area fitter and the invisible touch catcher.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInputSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "ui/framework/NonDrawingGraphic.h"
#include "ui/framework/SafeArea.h"

namespace sb::test {
namespace {

TEST(SafeArea, AnchorsFollowTheDeviceSafeArea) {
    struct Case {
        const char* name;
        int w, h;
        Rect safe;
        Vector2 min, max;
    };
    // NaN compares unequal even to itself, which is why the check below recognises this case with
    // isnan.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {
             // Expected anchors are the safe rectangle's edges divided by the screen size and
             // clamped to 0..1. The notch case gives 100 / 2000 = 0.05 and (100 + 1800) / 2000 =
             // 0.95; the overreaching one gives -0.05 and 1.15, which become 0 and 1. Input that
             // cannot be used leaves the anchors at 0.5.
             Case{"whole screen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
             Case{"notch and home bar", 1000, 2000, {0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
             Case{"landscape cut-outs", 2000, 1000, {100, 0, 1700, 1000}, {0.05f, 0}, {0.9f, 1}},
             Case{"reaching past the screen", 1000, 1000, {-50, 0, 1200, 1000}, {0, 0}, {1, 1}},
             Case{"no screen size", 0, 0, {0, 0, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}},
             Case{"garbage from the device", 1000, 1000, {nan, 0, 10, 10}, {0.5f, 0.5f}, {0.5f, 0.5f}},
         }) {
        // Declared before the world so that it is destroyed after it and still captures what
        // teardown logs.
        LogCapture log;
        World world;
        // Screen size and safe area must be in place before the component is added, since it reads
        // them at creation.
        world.Input().screenWidth = c.w;
        world.Input().screenHeight = c.h;
        world.Input().safeArea = c.safe;
        GameObject& go = MakeUiObject(world, "Safe", nullptr);
        SafeArea& area = go.Add<SafeArea>();  // applies at creation
        (void)area;
        const UiRect& r = *go.Find<UiRect>();
        EXPECT_NEAR(r.AnchorMin().x, c.min.x, 1e-5f) << c.name;
        EXPECT_NEAR(r.AnchorMin().y, c.min.y, 1e-5f) << c.name;
        EXPECT_NEAR(r.AnchorMax().x, c.max.x, 1e-5f) << c.name;
        EXPECT_NEAR(r.AnchorMax().y, c.max.y, 1e-5f) << c.name;
        // Unusable input has to be reported with exactly one warning, and usable input with none,
        // even when it needed clamping.
        const bool unusable = c.w == 0 || std::isnan(c.safe.x);
        EXPECT_EQ(log.Count(LogLevel::Warning), unusable ? 1u : 0u) << c.name;
    }
}

TEST(SafeArea, FitsTheRectangleItIsGiven) {
    World world;
    world.Input().SetScreen(1000, 2000);
    world.Input().safeArea = Rect{0, 200, 1000, 1600};
    // Declared outside the build scope because the checks run after the scope has closed and the
    // component has woken.
    GameObject* holder;
    GameObject* content;
    {
        World::BuildScope scope(world);  // configured before it wakes
        holder = &MakeUiObject(world, "Holder", nullptr);
        content = &MakeUiObject(world, "Content", &holder->GetTransform());
        // The target is set while waking is still held back, so the first fit already goes to the
        // content and leaves the holder alone.
        holder->Add<SafeArea>().SetTarget(content->Find<UiRect>());
    }
    // 200 / 2000 = 0.1 at the bottom and (200 + 1600) / 2000 = 0.9 at the top.
    EXPECT_NEAR(content->Find<UiRect>()->AnchorMin().y, 0.1f, 1e-5f);
    EXPECT_NEAR(content->Find<UiRect>()->AnchorMax().y, 0.9f, 1e-5f);
    EXPECT_EQ(holder->Find<UiRect>()->AnchorMin(), (Vector2{0.5f, 0.5f}));
}

TEST(NonDrawingGraphic, CatchesTouchesAndDrawsNothing) {
    World world;
    world.Input().SetScreen(1080, 1920);
    world.CreateObject("EventSystem").Add<UiInputSystem>();
    Canvas& canvas = MakeCanvas(world, "Canvas");
    GameObject& area = MakeUiObject(world, "TapZone", &canvas.GetTransform(), {}, {600, 600});
    NonDrawingGraphic& g = area.Add<NonDrawingGraphic>();
    int clicks = 0;
    // The button sits on the same object as the invisible graphic, which is what gives the raycast
    // something to hit.
    area.Add<Button>().AddClickListener([&] { ++clicks; });
    world.StepFrames(1);

    // (540, 960) is the middle of the 1080 x 1920 screen, where the zone is centred.
    EXPECT_EQ(UiSystem::Of(world).Raycast({540, 960}), &g);
    PointerTouchTracker pointer;
    pointer.Feed(world.Input(), true, {540, 960});
    world.StepFrames(1);
    pointer.Feed(world.Input(), false, {540, 960});
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);

    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(world, 1080, 1920, lists);
    // The canvas still yields a draw list although it holds no quads. The assertion also protects
    // the index below.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].QuadCount(), 0u);
}

}  // namespace
}  // namespace sb::test
