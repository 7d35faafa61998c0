// Pointer routing: which object a press reaches (canvas order, sibling order, touch receivers, groups,
// the input event system), the order of the events of one press, and presses taken over by a drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "backends/headless/HeadlessLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"

namespace sb::test {
namespace {

// Records every pointer event it gets as "<name>:<event>".
class Recorder final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public DragHandler {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEvent&) override { log_.push_back(name_ + ":down"); }
    void OnPointerUp(const PointerEvent&) override { log_.push_back(name_ + ":up"); }
    void OnPointerClick(const PointerEvent&) override { log_.push_back(name_ + ":click"); }
    void OnBeginDrag(const PointerEvent&) override { log_.push_back(name_ + ":begin"); }
    void OnDrag(const PointerEvent& e) override {
        log_.push_back(name_ + ":drag" + std::to_string(int(e.delta.x)));
    }
    void OnEndDrag(const PointerEvent&) override { log_.push_back(name_ + ":end"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Two canvases: "back" (order 0) fully covered by one button, "front" (order 10) with a 200 x 200
// button in the middle.
struct TwoCanvases {
    std::vector<std::string> clicks;
    UiTestScene scene;
    Canvas* front;
    Button* backButton;
    Button* frontButton;

    TwoCanvases() {
        front = &MakeCanvas(scene.world, "Front", 10);
        backButton = &AddButton(scene.Root(), "back", {}, {1080, 1920});
        frontButton = &AddButton(front->GetTransform(), "front", {}, {200, 200});
        scene.world.StepFrames(1);
    }
    Button& AddButton(Transform& parent, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject& go = MakeUiObject(scene.world, name, &parent, pos, size);
        go.Add<Image>();
        Button& b = go.Add<Button>();
        b.AddClickListener([this, name] { clicks.push_back(name); });
        return b;
    }
};

TEST(UiPointer, ClickReachesTheTopMostCanvasFirst) {
    TwoCanvases t;
    t.scene.Tap(t.scene.Pixel({0, 0}));
    t.scene.Tap(t.scene.Pixel({300, 0}));
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"front", "back"}));

    // Raising the back canvas above the front one hands it the middle.
    t.scene.canvas->SetSortingOrder(20);
    t.clicks.clear();
    t.scene.Tap(t.scene.Pixel({0, 0}));
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"back"}));
}

struct BlockCase {
    const char* name;
    void (*setup)(TwoCanvases&);
    std::vector<std::string> expected;  // clicks from a tap in the middle
};

TEST(UiPointer, WhatATapInTheMiddleReaches) {
    const BlockCase cases[] = {
        {"nothing in the way", [](TwoCanvases&) {}, {"front"}},
        {"front touch receiver off",
         [](TwoCanvases& t) { t.front->Owner().Find<TouchReceiver>()->SetEnabled(false); },
         {"back"}},
        {"front group does not block raycasts",
         [](TwoCanvases& t) { t.front->Owner().Add<UiGroup>().SetBlocksRaycasts(false); },
         {"back"}},
        {"front group not interactable: hit, but no click and nothing below",
         [](TwoCanvases& t) { t.front->Owner().Add<UiGroup>().SetInteractable(false); },
         {}},
        {"front group alpha 0 still catches the touch",
         [](TwoCanvases& t) { t.front->Owner().Add<UiGroup>().SetAlpha(0); },
         {"front"}},
        {"front button not interactable", [](TwoCanvases& t) { t.frontButton->SetInteractable(false); }, {}},
        {"front graphic not a raycast target",
         [](TwoCanvases& t) { t.frontButton->Owner().Find<Image>()->SetRaycastTarget(false); },
         {"back"}},
        {"front button inactive", [](TwoCanvases& t) { t.frontButton->Owner().SetActive(false); }, {"back"}},
        {"front button scaled to nothing covers no point",
         [](TwoCanvases& t) {
             t.frontButton->GetTransform().SetLocalScale({0, 0, 0});
         },
         {"back"}},
        {"front button half size still caught in the middle",
         [](TwoCanvases& t) {
             t.frontButton->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         },
         {"front"}},
        {"event system off", [](TwoCanvases& t) { t.scene.input->SetEnabled(false); }, {}},
        {"event system object inactive", [](TwoCanvases& t) { t.scene.input->Owner().SetActive(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoCanvases t;
        c.setup(t);
        t.scene.Tap(t.scene.Pixel({0, 0}));
        EXPECT_EQ(t.clicks, c.expected);
    }
}

TEST(UiPointer, LaterSiblingsAreOnTopAndSiblingOrderCanBeChanged) {
    TwoCanvases t;
    Button& second = t.AddButton(t.front->GetTransform(), "second", {50, 0}, {200, 200});
    t.scene.world.StepFrames(1);
    t.scene.Tap(t.scene.Pixel({0, 0}));  // both overlap here
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"second"}));
    EXPECT_EQ(t.front->GetRect().ChildCount(), 2);

    second.GetTransform().SetSiblingIndex(0);
    t.clicks.clear();
    t.scene.Tap(t.scene.Pixel({0, 0}));
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"front"}));
}

TEST(UiPointer, TextOverAButtonDoesNotStealItsClicks) {
    TwoCanvases t;
    Label& text =
        MakeLabel(t.scene.world, "Text", &t.frontButton->GetTransform(), "PLAY", 60, {}, {200, 200});
    (void)text;
    t.scene.world.StepFrames(1);
    t.scene.Tap(t.scene.Pixel({0, 0}));
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"front"}));
}

TEST(UiPointer, AClickNeedsTheReleaseOnTheSameObject) {
    TwoCanvases t;
    t.scene.Press(t.scene.Pixel({0, 0}));
    t.scene.MoveTo(t.scene.Pixel({400, 0}));  // off the front button, onto the back one
    t.scene.Release();
    EXPECT_TRUE(t.clicks.empty());
}

TEST(UiPointer, SwitchingInputOffDuringAPressEndsItWithoutAClick) {
    TwoCanvases t;
    t.scene.Press(t.scene.Pixel({0, 0}));
    EXPECT_TRUE(t.frontButton->IsPressed());
    t.scene.input->SetEnabled(false);
    t.scene.Frame(true, t.scene.Pixel({0, 0}));
    EXPECT_FALSE(t.frontButton->IsPressed());
    t.scene.input->SetEnabled(true);
    t.scene.Release();  // the held pointer is not picked up half-way
    EXPECT_TRUE(t.clicks.empty());
}

TEST(UiPointer, EventsOfOnePressComeInOrder) {
    std::vector<std::string> log;
    UiTestScene scene;
    GameObject& area = scene.Element("area", {}, {600, 600});
    area.Add<TouchArea>();
    area.Add<Recorder>(log, "a");
    scene.world.StepFrames(1);

    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));

    // Within the drag threshold (10 px) a press stays a tap; beyond it the same object is dragged and,
    // holding the press itself, is still clicked when released over itself.
    log.clear();
    scene.Drag(scene.Pixel({0, 0}), scene.Pixel({0, 0}) + Vector2{6, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
    log.clear();
    scene.Drag(scene.Pixel({0, 0}), scene.Pixel({0, 0}) + Vector2{40, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag20", "a:drag20", "a:up", "a:click",
                                             "a:end"}));
}

TEST(UiPointer, ADragElsewhereTakesThePressOverFromAButton) {
    std::vector<std::string> log;
    std::vector<std::string> clicks;
    UiTestScene scene;
    GameObject& list = scene.Element("list", {}, {800, 800});
    list.Add<TouchArea>();
    list.Add<Recorder>(log, "list");
    GameObject& item = scene.Element("item", {}, {200, 200}, &list.GetTransform());
    item.Add<Image>();
    item.Add<Button>().AddClickListener([&] { clicks.push_back("item"); });
    scene.world.StepFrames(1);

    // A tap on the item clicks it; the list, above it, sees nothing of the tap.
    scene.Tap(scene.Pixel({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"item"}));
    EXPECT_TRUE(log.empty());

    // A drag starting on the item goes to the list; the item is released and never clicked.
    clicks.clear();
    scene.Drag(scene.Pixel({0, 0}), scene.Pixel({0, 0}) + Vector2{0, 60}, 3, false);
    Button& b = *item.Find<Button>();
    EXPECT_FALSE(b.IsPressed());
    scene.Release();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log.front(), "list:begin");
    EXPECT_EQ(log.back(), "list:end");
}

TEST(UiPointer, AHandlerThatDestroysItsObjectMidPressIsSafe) {
    UiTestScene scene;
    GameObject& area = scene.Element("area", {}, {600, 600});
    area.Add<TouchArea>();
    PointerListener& l = area.Add<PointerListener>();
    l.OnDown().Add([&](const PointerEvent&) { scene.world.Destroy(area); });
    scene.world.StepFrames(1);
    scene.Drag(scene.Pixel({0, 0}), scene.Pixel({100, 0}), 3);
    EXPECT_EQ(scene.world.Counters().liveObjects, 2);  // the canvas and the event system are left
}

TEST(UiPointer, TheHeadlessLoopsScriptedInputPressesAButton) {
    TwoCanvases t;
    HeadlessLoop loop(t.scene.world, dynamic_cast<VirtualClock&>(t.scene.world.Clock()));
    HeadlessOptions options;
    options.maxFrames = 4;
    const Vector2 middle = t.scene.Pixel({0, 0});
    int frame = 0;
    options.beforeFrame = [&](World& w) {
        t.scene.tracker.Feed(w.Input(), frame++ == 1, middle);  // held during the second frame only
    };
    EXPECT_EQ(loop.Run(options), 4);
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"front"}));
}

}  // namespace
}  // namespace sb::test
