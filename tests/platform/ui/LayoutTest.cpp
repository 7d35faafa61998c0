// Anchored rectangles and canvas scaling: where a rectangle lands for its anchors, pivot, anchored
// position and size, how the canvas keeps the 1080-unit-wide reference layout on other screens, and
// that children follow when a parent changes.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/core/Log.h"

namespace sb::test {
namespace {

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // in the canvas root's space (origin at the screen centre)
};

Rect ParentSpaceRect(const UiRect& r) {
    const auto c = r.WorldCorners();  // the root sits at the origin, unscaled
    return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST(UiLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {-520, 880, 100, 50}},
        {"right edge", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-50, 0}, {300, 300}, {190, -150, 300, 300}},
        {"full stretch inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-530, -950, 1060, 1900}},
        {"top bar 233 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 233}, {-540, 727, 1080, 233}},
        {"bottom half", {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0}, {-540, -960, 1080, 960}},
        {"slid out by 300",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {300, 0},
         {100, 100},
         {250, -50, 100, 100}},
    };
    UiTestScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRect& r = UiRect::Of(scene.Element(c.name, {}, {}));
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.position);
        const Rect got = ParentSpaceRect(r);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(got.height, c.expected.height, 1e-3f);
        EXPECT_NEAR(r.Size().x, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.Size().y, c.expected.height, 1e-3f);
    }
}

struct ScreenCase {
    int width, height;
    float scale;
    Vector2 canvasSize;
};

TEST(UiLayout, CanvasKeepsTheReferenceWidthOnEveryScreen) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {720, 1280, 2.0f / 3.0f, {1080, 1920}},
        {1080, 2340, 1.0f, {1080, 2340}},  // a taller phone gets more height, never less width
        {1440, 2560, 4.0f / 3.0f, {1080, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiTestScene scene(c.width, c.height);
        EXPECT_NEAR(scene.canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(scene.canvas->CanvasSize().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(scene.canvas->CanvasSize().y, c.canvasSize.y, 1e-2f);
        // A full-width bar spans the whole screen in pixels.
        UiRect& bar = UiRect::Of(scene.Element("bar", {}, {}));
        bar.SetAnchors({0, 1}, {1, 1});
        bar.SetPivot({0.5f, 1});
        bar.SetSizeDelta({0, 193});
        std::array<Vector2, 4> px;
        ASSERT_TRUE(bar.ScreenCorners(px));
        EXPECT_NEAR(px[0].x, 0, 1e-2f);
        EXPECT_NEAR(px[2].x, float(c.width), 1e-2f);
        EXPECT_NEAR(px[2].y, float(c.height), 1e-2f);
        EXPECT_NEAR(px[2].y - px[0].y, 193 * c.scale, 1e-2f);
    }
}

TEST(UiLayout, ScreenSizeChangeRelaysTheTreeOut) {
    UiTestScene scene(1080, 1920);
    UiRect& corner = UiRect::Of(scene.Element("corner", {}, {100, 100}));
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    scene.world.Input().SetScreen(1080, 2400);
    scene.world.StepFrames(1);
    std::array<Vector2, 4> px;
    ASSERT_TRUE(corner.ScreenCorners(px));
    EXPECT_NEAR(px[2].x, 1080, 1e-2f);
    EXPECT_NEAR(px[2].y, 2400, 1e-2f);
}

TEST(UiLayout, ChildrenFollowTheirParentsSizeAndPivot) {
    UiTestScene scene;
    GameObject& panel = scene.Element("panel", {0, 0}, {400, 200});
    UiRect& badge = UiRect::Of(scene.Element("badge", {}, {40, 40}, &panel.GetTransform()));
    badge.SetAnchors({1, 1}, {1, 1});  // pinned to the panel's top-right corner
    UiRect& fill = UiRect::Of(scene.Element("fill", {}, {}, &panel.GetTransform()));
    fill.FillParent(10);

    UiRect& p = UiRect::Of(panel);
    p.SetSize({1000, 600});
    EXPECT_EQ(badge.GetTransform().Position(), (Vector3{500, 300, 0}));
    EXPECT_NEAR(fill.Size().x, 980, 1e-3f);
    EXPECT_NEAR(fill.Size().y, 580, 1e-3f);

    // Moving the panel's pivot to its lower-left corner moves the panel, not the layout inside it.
    p.SetPivot({0, 0});
    EXPECT_EQ(p.GetTransform().Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(badge.GetTransform().Position(), (Vector3{1000, 600, 0}));
}

TEST(UiLayout, OffsetsAndSizeHelpersAgree) {
    UiTestScene scene;
    UiRect& r = UiRect::Of(scene.Element("r", {}, {}));
    r.SetAnchors({0, 0}, {1, 0});
    r.SetOffsets({30, 20}, {-30, 120});
    EXPECT_EQ(r.OffsetMin(), (Vector2{30, 20}));
    EXPECT_EQ(r.OffsetMax(), (Vector2{-30, 120}));
    EXPECT_NEAR(r.Size().x, 1020, 1e-3f);
    EXPECT_NEAR(r.Size().y, 100, 1e-3f);
    r.SetSize(UiAxis::Vertical, 3400);  // the tracks list while it is being built
    EXPECT_NEAR(r.Size().y, 3400, 1e-3f);
    EXPECT_NEAR(r.Size().x, 1020, 1e-3f);
}

TEST(UiLayout, NonFiniteValuesAreRefusedWithAWarning) {
    UiTestScene scene;
    UiRect& r = UiRect::Of(scene.Element("r", {10, 20}, {100, 100}));
    LogCapture log;
    r.SetAnchoredPosition({std::nanf(""), 0});
    r.SetSizeDelta({1.0f / 0.0f, 5});
    EXPECT_EQ(r.AnchoredPosition(), (Vector2{10, 20}));
    EXPECT_EQ(r.SizeDelta(), (Vector2{100, 100}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(UiLayout, ScreenPointsMapIntoRotatedAndScaledRectangles) {
    UiTestScene scene(720, 1280);
    GameObject& e = scene.Element("dial", {100, 0}, {200, 100});
    e.GetTransform().SetLocalEulerAngles({0, 0, 90});
    e.GetTransform().SetLocalScale({2, 2, 1});
    UiRect& r = UiRect::Of(e);
    // After a quarter turn the 200 x 100 box is 200 wide and 400 tall (scaled by 2) around (100, 0).
    EXPECT_TRUE(r.ContainsScreenPoint(scene.Pixel({100, 190})));
    EXPECT_FALSE(r.ContainsScreenPoint(scene.Pixel({100, 210})));
    EXPECT_TRUE(r.ContainsScreenPoint(scene.Pixel({5, 0})));
    EXPECT_FALSE(r.ContainsScreenPoint(scene.Pixel({-5, 0})));
}

}  // namespace
}  // namespace sb::test
