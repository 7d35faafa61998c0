// Transitions and input blocking: a show and a hide block every UI input until they end, a hide started
// during the show unblocks once and blocks again, the state watchers end a state once per entry, and a
// view its template forgot to animate still shows and hides instead of blocking the UI for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestScene.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "ui/framework/ShowState.h"

namespace sb::test {
namespace {

using Lines = std::vector<std::string>;

TEST(ScreenTransitions, HideDuringTheShowUnblocksOnceThenBlocksUntilItEnds) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A");
    EXPECT_EQ(t.Blocks(), 1u);
    t.world.StepFrames(5);  // the show is playing
    EXPECT_EQ(t.journal.Count("A:show-begin"), 1);
    EXPECT_EQ(t.journal.Count("A:show-end"), 0);

    t.manager->HideScreen("A");
    EXPECT_EQ(t.Blocks(), 2u);  // the show's block and the hide's
    t.world.StepFrames(1);      // the hide trigger leaves the show state: the show ends once
    EXPECT_EQ(t.journal.Count("A:show-end"), 1);
    EXPECT_EQ(t.journal.Count("A:hide-begin"), 1);
    EXPECT_EQ(t.Blocks(), 1u);
    EXPECT_FALSE(t.InputOn());

    std::vector<bool> inputPerFrame;
    for (int i = 0; i < 40; ++i) {
        t.world.StepFrames(1);
        inputPerFrame.push_back(t.InputOn());
    }
    EXPECT_EQ(t.journal.Count("A:show-end"), 1);
    EXPECT_EQ(t.journal.Count("A:hide-end"), 1);
    // Off until the hide ends, then on for good.
    auto firstOn = std::find(inputPerFrame.begin(), inputPerFrame.end(), true);
    ASSERT_NE(firstOn, inputPerFrame.end());
    EXPECT_GT(firstOn - inputPerFrame.begin(), 10);
    EXPECT_TRUE(std::all_of(firstOn, inputPerFrame.end(), [](bool on) { return on; }));
    EXPECT_EQ(t.Blocks(), 0u);
    EXPECT_FALSE(a);
}

TEST(ScreenTransitions, NoClickReachesAButtonWhileAnyScreenAnimates) {
    ScreenTestScene t;
    // A plain button on a canvas of its own, under the screens.
    Canvas& canvas = MakeCanvas(t.world, "Game", 0);
    int clicks = 0;
    Button& button = MakeButton(t.world, "Play", &canvas.GetTransform(), "Play", {0, 0}, {400, 200});
    button.AddClickListener([&] { ++clicks; });
    // A screen whose graphics catch no touch, so only the blocking stands between the tap and the button.
    t.Show("A");
    PointerTouchTracker pointer;
    const Vector2 centre{540, 960};
    auto tap = [&] {
        pointer.Feed(t.world.Input(), true, centre);
        t.world.StepFrames(1);
        pointer.Feed(t.world.Input(), false, centre);
        t.world.StepFrames(1);
    };
    tap();  // during the show
    EXPECT_EQ(clicks, 0);
    t.Settle();
    tap();
    EXPECT_EQ(clicks, 1);
    t.manager->HideScreen("A");
    tap();  // during the hide
    EXPECT_EQ(clicks, 1);
    t.Settle();
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST(ScreenTransitions, OneShotCallbacksRunOnceEach) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A");
    Lines calls;
    a->SetShowBeginCallback([&](AnimatedView&) { calls.push_back("show-begin"); });
    a->SetShowEndCallback([&](AnimatedView&) { calls.push_back("show-end"); });
    a->SetHideBeginCallback([&](AnimatedView&) { calls.push_back("hide-begin"); });
    a->SetHideEndCallback([&](AnimatedView&) { calls.push_back("hide-end"); });
    t.Settle();
    a->Show();  // a second show of the same object: events again, the one-shot callbacks are spent
    t.Settle();
    EXPECT_EQ(t.journal.Count("A:show-begin"), 2);
    EXPECT_EQ(t.journal.Count("A:show-end"), 2);  // heard once per show, not twice
    t.manager->HideScreen("A");
    t.Settle();
    EXPECT_EQ(calls, (Lines{"show-begin", "show-end", "hide-begin", "hide-end"}));
}

TEST(ScreenTransitions, HideImmediatelySkipsTheHideBeginCallback) {
    ScreenTestScene t;
    Ref<AnimatedScreen> a = t.Show("A");
    Lines calls;
    a->SetHideBeginCallback([&](AnimatedView&) { calls.push_back("hide-begin"); });
    a->SetHideEndCallback([&](AnimatedView&) { calls.push_back("hide-end"); });
    a->HideImmediately();
    EXPECT_EQ(calls, (Lines{"hide-end"}));
    EXPECT_EQ(t.journal.Count("A:hide-begin"), 1);  // the event is still raised
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_TRUE(t.InputOn());
}

// An animator of its own: "Idle" -> (trigger "Show") -> "Show" (0.2 s) that is left only at normalised
// time 2.0, and any state -> "Idle" on "Stop".
struct LongState {
    int entered = 0, exited = 0;
    World world;
    Animator* animator;
    ShowState* watcher;
    LongState() {
        auto c = std::make_shared<AnimatorController>();
        const int idle = c->AddState("Idle", 1.0f, true);
        const int show = c->AddState("Show", 0.2f, true);
        c->AddTriggerTransition(idle, show, "Show");
        c->AddExitTransition(show, idle, 2.0f);
        c->AddTriggerTransition(AnimatorTransition::kAnyState, idle, "Stop");
        GameObject& go = world.CreateObject("Animated");
        animator = &go.Add<Animator>();
        animator->SetController(c);
        watcher = &animator->AddBehaviour<ShowState>("Show");
        watcher->SetAnimator(*animator);
        watcher->OnStateEntered.Add([this] { ++entered; });
        watcher->OnStateExited.Add([this] { ++exited; });
    }
};

TEST(ScreenTransitions, StateEndsOncePerEntryAtTheFirstUpdatePastOneFullPlay) {
    LongState s;
    s.animator->SetTrigger("Show");
    s.world.StepFrames(2);
    EXPECT_EQ(s.entered, 1);
    int framesToExit = 0;
    while (s.exited == 0 && framesToExit < 100) {
        s.world.StepFrames(1);
        ++framesToExit;
    }
    EXPECT_EQ(s.exited, 1);
    EXPECT_GT(s.animator->CurrentStateInfo().normalizedTime, 1.0f);
    EXPECT_LT(s.animator->CurrentStateInfo().normalizedTime, 1.1f);  // at the first update past it
    EXPECT_EQ(s.animator->CurrentStateInfo().name, "Show");          // still playing
    s.world.StepFrames(30);                                          // the state is left at 2.0
    EXPECT_EQ(s.animator->CurrentStateInfo().name, "Idle");
    EXPECT_EQ(s.exited, 1);

    // Entered again and left early: the exit comes when it is left.
    s.animator->SetTrigger("Show");
    s.world.StepFrames(3);
    s.animator->SetTrigger("Stop");
    s.world.StepFrames(1);
    EXPECT_EQ(s.entered, 2);
    EXPECT_EQ(s.exited, 2);
}

TEST(ScreenTransitions, WatcherIgnoresOtherAnimators) {
    LongState s;
    World& w = s.world;
    Animator& stranger = w.CreateObject("Stranger").Add<Animator>();
    AnimatorStateInfo info;
    info.normalizedTime = 1.5f;
    s.watcher->OnStateEnter(stranger, info);
    s.watcher->OnStateUpdate(stranger, info);
    s.watcher->OnStateExit(stranger, info);
    EXPECT_EQ(s.entered, 0);
    EXPECT_EQ(s.exited, 0);
    s.watcher->OnStateEnter(*s.animator, info);
    s.watcher->OnStateUpdate(*s.animator, info);
    s.watcher->OnStateExit(*s.animator, info);
    EXPECT_EQ(s.entered, 1);
    EXPECT_EQ(s.exited, 1);
}

TEST(ScreenTransitions, ScreenWithoutAnimationPassesThroughItsTransitions) {
    ScreenTestScene t;
    ScreenJournal* j = &t.journal;
    ScreenTemplateRegistry::Of(t.world).Register("Test/Still", [j](GameObject& root) {
        UiRect::Of(root);
        root.Add<Canvas>();
        root.Add<TestScreen>("Still", j);
    });
    t.views->animatorScreens.emplace_back("Test/Still");
    Ref<AnimatedScreen> s = t.Show("Still");
    EXPECT_EQ(t.journal.lines, (Lines{"Still:data", "Still:show-begin", "Still:show-end", "Still:buttons"}));
    EXPECT_TRUE(t.InputOn());
    EXPECT_TRUE(t.log.Contains(LogLevel::Warning, "[Module.Ui] Still has no animator show state"));
    t.manager->HideScreen("Still");
    EXPECT_FALSE(t.manager->IsScreenActive("Still"));
    EXPECT_TRUE(t.InputOn());
    t.world.StepFrames(1);
    EXPECT_FALSE(s);
}

}  // namespace
}  // namespace sb::test
