// Scroll views: dragging moves the content, a fling coasts and comes to rest, content pulled past an edge
// resists and springs back (or is held when clamped), and a subclass can take over the positioning.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"

namespace sb::test {
namespace {

// A 600 x 800 viewport in the middle of the screen with a 2400-unit-tall list hanging from its top:
// the content's anchored y runs from 0 (top shown) to 1600 (bottom shown).
template <class View = ScrollView>
struct ListScene {
    UiTestScene scene;
    View* view;
    UiRect* content;
    ListScene(ScrollMovement movement = ScrollMovement::Elastic) {
        GameObject& go = scene.Element("scroll", {}, {600, 800});
        go.Add<TouchArea>();
        view = &go.template Add<View>();
        content = &UiRect::Of(scene.Element("content", {}, {}, &go.GetTransform()));
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2400});
        view->SetContent(content);
        view->SetHorizontal(false);
        view->SetMovement(movement);
        scene.world.StepFrames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }
};

TEST(UiScrollView, DragMovesTheContentWithTheFinger) {
    ListScene<> t;
    t.scene.Drag(t.scene.Pixel({0, -200}), t.scene.Pixel({0, 100}), 6, false);
    EXPECT_NEAR(t.Y(), 300, 1e-3f);
    EXPECT_TRUE(t.view->IsDragging());
    t.scene.Release();
    EXPECT_FALSE(t.view->IsDragging());
}

TEST(UiScrollView, AFlingCoastsSlowsDownAndComesToRest) {
    ListScene<> t;
    t.scene.Drag(t.scene.Pixel({0, -300}), t.scene.Pixel({0, 0}), 5);  // 60 units a frame, upwards
    const float released = t.Y();
    EXPECT_GT(t.view->Velocity().y, 1000);
    float lastSpeed = t.view->Velocity().y;
    int frames = 0;
    while (t.view->Velocity() != Vector2{} && frames < 60 * 20) {
        t.scene.Idle();
        EXPECT_LE(t.view->Velocity().y, lastSpeed + 1e-3f);  // never speeds up
        lastSpeed = t.view->Velocity().y;
        ++frames;
    }
    EXPECT_LT(frames, 60 * 10) << "inertia did not stop";
    EXPECT_GT(t.Y(), released + 100);  // it coasted
    const float rest = t.Y();
    t.scene.Idle(30);
    EXPECT_EQ(t.Y(), rest);  // at rest it stays
    EXPECT_LE(rest, 1600 + 1e-2f);
}

TEST(UiScrollView, PulledPastTheTopItResistsAndSpringsBack) {
    ListScene<> t;
    t.scene.Drag(t.scene.Pixel({0, 0}), t.scene.Pixel({0, -300}), 6, false);  // pull the list down
    EXPECT_LT(t.Y(), 0);
    EXPECT_GT(t.Y(), -300);  // less than the finger moved
    t.scene.Release();
    t.scene.Idle(60);
    EXPECT_NEAR(t.Y(), 0, 1e-2f);
    EXPECT_EQ(t.view->Velocity(), (Vector2{}));
}

TEST(UiScrollView, AFlingPastTheEndBouncesBackToTheEdge) {
    ListScene<> t;
    t.content->SetAnchoredY(1500);
    t.scene.Drag(t.scene.Pixel({0, -300}), t.scene.Pixel({0, 0}), 5);
    t.scene.Idle(240);
    EXPECT_NEAR(t.Y(), 1600, 1e-2f);
}

TEST(UiScrollView, ClampedContentStopsAtTheEdge) {
    ListScene<> t(ScrollMovement::Clamped);
    t.scene.Drag(t.scene.Pixel({0, 0}), t.scene.Pixel({0, -300}), 6);
    EXPECT_NEAR(t.Y(), 0, 1e-3f);
    t.scene.Drag(t.scene.Pixel({0, -300}), t.scene.Pixel({0, 300}), 3);
    t.scene.Idle(600);
    EXPECT_LE(t.Y(), 1600 + 1e-3f);
}

TEST(UiScrollView, OnlyEnabledAxesMoveAndStopMovementHolds) {
    ListScene<> t;
    t.scene.Drag(t.scene.Pixel({0, -100}), t.scene.Pixel({200, 100}), 4);
    EXPECT_EQ(t.content->AnchoredPosition().x, 0);
    EXPECT_GT(t.view->Velocity().y, 0);
    t.view->StopMovement();
    const float y = t.Y();
    t.scene.Idle(10);
    EXPECT_EQ(t.Y(), y);
}

// Snaps to multiples of 233 once the view slows below 200 units a second, like a magnet row.
class SnappingView final : public ScrollView {
public:
    int positioned = 0;
    int snaps = 0;
    bool beganDrag = false, endedDrag = false;
    void OnBeginDrag(const PointerEvent& e) override {
        ScrollView::OnBeginDrag(e);
        beganDrag = true;
    }
    void OnEndDrag(const PointerEvent& e) override {
        ScrollView::OnEndDrag(e);
        endedDrag = true;
    }

protected:
    void SetContentAnchoredPosition(Vector2 p) override {
        ScrollView::SetContentAnchoredPosition(p);
        ++positioned;
        if (!IsDragging() && Velocity().Length() < 200) {
            StopMovement();
            Content()->SetAnchoredY(std::round(Content()->AnchoredPosition().y / 233) * 233);
            ++snaps;
        }
    }
};

TEST(UiScrollView, ASubclassPositionsTheContentAndSeesTheDrag) {
    ListScene<SnappingView> t;
    t.scene.Drag(t.scene.Pixel({0, -300}), t.scene.Pixel({0, -100}), 4);
    EXPECT_TRUE(t.view->beganDrag);
    EXPECT_TRUE(t.view->endedDrag);
    t.scene.Idle(600);
    EXPECT_EQ(t.view->snaps, 1);
    EXPECT_GT(t.view->positioned, 4);  // the drag moves and the coasting frames
    EXPECT_NEAR(std::fmod(t.Y(), 233.0f), 0, 1e-3f);
    EXPECT_GT(t.Y(), 0);
}

TEST(UiScrollView, SmoothApproachReachesItsTargetWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 120; ++i) {
        x = SmoothApproach(x, 100, v, 0.1f, 1.0f / 60.0f);
        ASSERT_LE(x, 100);
    }
    EXPECT_NEAR(x, 100, 1e-2f);
}

}  // namespace
}  // namespace sb::test
