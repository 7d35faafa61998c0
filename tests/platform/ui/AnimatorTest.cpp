// Animators: state behaviours hear entered / updated / exited in order, with their animator; normalised
// time passes 1.0 once per entry; triggers, exit times and blended transitions; the default screen
// controller's "Show" and "Hide".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ScreenAnimator.h"
#include "platform/ui/UiGroup.h"

namespace sb::test {
namespace {

// Drives animators frame by frame and compares what their state behaviours hear with an expected
// list of events. Several tests set a trigger on a ScreenScene, step its world and read the shared
// Journal, where watchers on the show and hide states write "enter" and at most one "done" per
// entry. Others build a small AnimatorController by hand to test blends, waiting triggers and bad
// input. The screen tests depend on the default settings, such as a 0.3 s show and a 0.9 start
// scale.
struct Journal {
    std::vector<std::string> events;  // "Show:enter", "Show:done", "Hide:enter", ...
    int pastOne = 0;                  // entries whose updates went past normalised time 1.0
    const Animator* lastAnimator = nullptr;
};

// Hears a state the way a screen's show / hide watcher does: "done" once per entry, at the first update
// past normalised time 1.0 or when the state is left, whichever comes first.
class Watcher final : public StateBehaviour {
public:
    // Keeps a reference to the journal, so the journal must outlive the animator that holds this
    // watcher.
    Watcher(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo& info) override {
        j_.events.push_back(name_ + ":enter");
        j_.lastAnimator = &a;
        EXPECT_EQ(info.name, name_);
        EXPECT_EQ(info.normalizedTime, 0);
        // The same watcher serves repeated entries to its state. Without this reset a second Show
        // would never report "done".
        done_ = past_ = false;
        last_ = 0;
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info) override {
        j_.lastAnimator = &a;
        EXPECT_GT(info.normalizedTime, last_);  // time only grows within an entry
        last_ = info.normalizedTime;
        // past_ is separate from done_ because leaving a state early sets done_ as well; pastOne
        // counts just the entries that played beyond 1.0.
        if (info.normalizedTime > 1.0f && !past_) {
            past_ = true;
            ++j_.pastOne;
        }
        if (info.normalizedTime > 1.0f) Done();
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        j_.lastAnimator = &a;
        // For a state left before time 1.0 this is where "done" comes from. If an update has
        // already reported it, Done() returns at once.
        Done();
    }

private:
    void Done() {
        if (done_) return;
        done_ = true;
        j_.events.push_back(name_ + ":done");
    }
    Journal& j_;
    std::string name_;
    bool done_ = false, past_ = false;
    float last_ = 0;
};

// A canvas with the default screen controller and one watcher each on its show and hide states.
// journal is declared before scene and so destroyed after it, which matters because the watchers
// in the scene refer to it.
struct ScreenScene {
    Journal journal;
    UiTestScene scene;
    Animator* animator;
    ScreenScene(ScreenAnimationSettings s = {}) {
        GameObject& screen = MakeCanvas(scene.world, "Screen", 10).Owner();
        animator = &ScreenAnimator::AddTo(screen, s);
        animator->AddBehaviour<Watcher>(ScreenAnimator::kShowState, journal, "Show");
        animator->AddBehaviour<Watcher>(ScreenAnimator::kHideState, journal, "Hide");
    }
    // Needs a UiGroup on the screen. ScreenScene adds none itself, so the helpers called in its
    // constructor have to supply it.
    float Alpha() const { return animator->Owner().Find<UiGroup>()->Alpha(); }
};

TEST(UiAnimator, ShowThenHideCallbacksInOrder) {
    ScreenScene t;
    t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
    // This frame takes the trigger and enters Show at time 0, so the screen still has its starting
    // look: alpha 0 and scale 0.9.
    t.scene.world.StepFrames(1);
    EXPECT_EQ(t.journal.events, (std::vector<std::string>{"Show:enter"}));
    EXPECT_EQ(t.journal.lastAnimator, t.animator);
    EXPECT_FLOAT_EQ(t.Alpha(), 0);
    EXPECT_FLOAT_EQ(t.animator->GetTransform().LocalScale().x, 0.9f);
    t.scene.world.StepSeconds(1.0);
    EXPECT_EQ(t.journal.events, (std::vector<std::string>{"Show:enter", "Show:done"}));
    EXPECT_EQ(t.animator->CurrentStateInfo().name, ScreenAnimator::kShownState);
    EXPECT_FLOAT_EQ(t.Alpha(), 1);
    EXPECT_FLOAT_EQ(t.animator->GetTransform().LocalScale().x, 1);

    t.animator->SetTrigger(ScreenAnimator::kHideTrigger);
    t.scene.world.StepSeconds(1.0);
    EXPECT_EQ(t.journal.events,
              (std::vector<std::string>{"Show:enter", "Show:done", "Hide:enter", "Hide:done"}));
    EXPECT_FLOAT_EQ(t.Alpha(), 0);
    EXPECT_NEAR(t.animator->GetTransform().LocalScale().x, 0.9f, 1e-5f) << "the hide scales out too";
    EXPECT_EQ(t.animator->CurrentStateInfo().name, ScreenAnimator::kHiddenState);
}

TEST(UiAnimator, EachEntryFinishesExactlyOnce) {
    ScreenScene t;
    // Each half second outlasts the 0.3 s show, so "done" is due before the next trigger.
    // Repeating the round checks that a new entry reports afresh and that leaving adds no second
    // "done".
    for (int entry = 0; entry < 3; ++entry) {
        t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
        t.scene.world.StepSeconds(0.5);
        t.animator->SetTrigger(ScreenAnimator::kHideTrigger);
        t.scene.world.StepSeconds(0.5);
    }
    std::vector<std::string> expected;
    for (int entry = 0; entry < 3; ++entry)
        expected.insert(expected.end(), {"Show:enter", "Show:done", "Hide:enter", "Hide:done"});
    EXPECT_EQ(t.journal.events, expected);
}

TEST(UiAnimator, AStateLongerThanItsTransitionPassesOneOnceAndIsNotFinishedAgainOnLeaving) {
    Journal j;
    UiTestScene scene;
    auto c = std::make_shared<AnimatorController>();
    const int show = c->AddState("Show", 0.5f);
    const int idle = c->AddState("Idle", 1.0f, true);
    // The blend starts at 0.9 of 0.5 s, which is 0.45 s, just 0.05 s before Show reaches time 1.0.
    // Idle therefore enters while Show is still being updated.
    c->AddExitTransition(show, idle, 0.9f, 0.25f);  // the blend outlasts the state's own play
    Animator& anim = scene.Element("o", {}, {}).Add<Animator>();
    anim.SetController(c);
    anim.AddBehaviour<Watcher>("Show", j, "Show");
    anim.AddBehaviour<Watcher>("Idle", j, "Idle");
    scene.world.StepSeconds(1.0);
    EXPECT_EQ(j.events, (std::vector<std::string>{"Show:enter", "Idle:enter", "Show:done"}));
    // Show went past 1.0 during the blend, and its later exit added nothing. Idle lasts 1 s and
    // has played only about 0.55 s, so it does not count here.
    EXPECT_EQ(j.pastOne, 1);
    EXPECT_EQ(anim.CurrentStateInfo().name, "Idle");
    EXPECT_FALSE(anim.IsInTransition());
}

TEST(UiAnimator, HideDuringShowLeavesTheShowStateFirst) {
    ScreenScene t;
    t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
    t.scene.world.StepFrames(5);  // part-way through the 0.3 s show
    t.animator->SetTrigger(ScreenAnimator::kHideTrigger);
    t.scene.world.StepFrames(1);
    // Here the old state exits before the new one enters, unlike the blend above. Show was entered
    // at time 0 in the first frame, so about 4/60 s, or 0.067 s of 0.3 s, had played: this "done"
    // comes from the exit, not from time 1.0.
    EXPECT_EQ(t.journal.events, (std::vector<std::string>{"Show:enter", "Show:done", "Hide:enter"}));
    // The fade-out starts where the fade-in got to: no flash to full opacity.
    const float atHide = t.Alpha();
    EXPECT_GT(atHide, 0);
    EXPECT_LT(atHide, 0.5f);
    t.scene.world.StepFrames(2);
    EXPECT_LT(t.Alpha(), atHide);
}

TEST(UiAnimator, ADisabledAnimatorDoesNothingAndRestartsWhenEnabled) {
    ScreenScene t;
    t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
    t.animator->SetEnabled(false);
    t.scene.world.StepSeconds(1.0);
    EXPECT_TRUE(t.journal.events.empty());

    // Had the earlier trigger survived, Show would be entered during the next half second.
    t.animator->SetEnabled(true);  // starts over, with no trigger left set
    t.scene.world.StepSeconds(0.5);
    EXPECT_TRUE(t.journal.events.empty());
    EXPECT_EQ(t.animator->CurrentStateInfo().name, ScreenAnimator::kHiddenState);
    t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
    t.scene.world.StepFrames(1);
    EXPECT_EQ(t.journal.events, (std::vector<std::string>{"Show:enter"}));
}

TEST(UiAnimator, TriggersWaitForATransitionThatUsesThem) {
    UiTestScene scene;
    auto c = std::make_shared<AnimatorController>();
    const int idle = c->AddState("Idle", 1, true);
    const int jump = c->AddState("Jump", 0.2f);
    c->AddTriggerTransition(idle, jump, "Jump");
    c->AddExitTransition(jump, idle);
    Animator& anim = scene.Element("o", {}, {}).Add<Animator>();
    anim.SetController(c);
    scene.world.StepFrames(1);
    anim.SetTrigger("Jump");
    anim.SetTrigger("Jump");  // a trigger is a flag, not a count
    scene.world.StepFrames(1);
    EXPECT_EQ(anim.CurrentStateInfo().name, "Jump");
    EXPECT_FALSE(anim.IsTriggerSet("Jump"));
    anim.SetTrigger("Jump");  // set while jumping: waits for Idle
    // Jump takes 0.2 s, which leaves about three frames to reach Idle and jump again. The state
    // name alone cannot tell the second jump from the first; the cleared trigger can.
    scene.world.StepSeconds(0.25);
    EXPECT_EQ(anim.CurrentStateInfo().name, "Jump");  // went back to Idle and took the trigger again
    EXPECT_FALSE(anim.IsTriggerSet("Jump"));
}

TEST(UiAnimator, BadControllerInputIsRefusedWithAMessage) {
    LogCapture log;
    AnimatorController c;
    const int s = c.AddState("S", -3);  // a bad length becomes one frame
    EXPECT_GT(c.State(s).length, 0);
    // Only one state has been added, so index 7 does not exist.
    EXPECT_FALSE(c.AddTransition(AnimatorTransition{AnimatorTransition::kAnyState, 7, "x"}));
    AnimatorTransition noCondition;
    // The target is a real state, so the refusal has to come from the fields left at their
    // defaults.
    noCondition.to = s;
    EXPECT_FALSE(c.AddTransition(noCondition));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(UiAnimator, ABehaviourMayDisableItsAnimatorMidStep) {
    struct Stopper final : StateBehaviour {
        void OnStateEnter(Animator& a, const AnimatorStateInfo&) override { a.SetEnabled(false); }
    };
    ScreenScene t;
    t.animator->AddBehaviour<Stopper>(ScreenAnimator::kShowState);
    t.animator->SetTrigger(ScreenAnimator::kShowTrigger);
    // Longer than the 0.3 s show, so a "done" would appear if the state went on playing. Its
    // absence also shows that disabling does not call OnStateExit.
    t.scene.world.StepSeconds(0.5);
    EXPECT_EQ(t.journal.events, (std::vector<std::string>{"Show:enter"}));
}

}  // namespace
}  // namespace sb::test
