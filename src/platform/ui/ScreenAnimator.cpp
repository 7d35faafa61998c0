/*
 * Builds the state machine that fades and scales a screen in and out, and attaches it to a screen
 * object. Triggers start the two moving states from any state, and exit transitions carry each one
 * on to its resting state.
 */
#include "platform/ui/ScreenAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiGroup.h"

namespace sb {

AnimatorControllerPtr ScreenAnimator::MakeController(const ScreenAnimationSettings& s) {
    auto c = std::make_shared<AnimatorController>();
    const int hidden = c->AddState(kHiddenState, 1.0f, true);
    const int show = c->AddState(kShowState, s.showSeconds);
    const int shown = c->AddState(kShownState, 1.0f, true);
    const int hide = c->AddState(kHideState, s.hideSeconds);
    // The show tracks run from fixed values, unlike the hide tracks: by default the scale goes
    // from 0.9 to 1 in 0.3 seconds, wherever an interrupted hide had left it.
    c->AddTrack(show, MotionTarget::GroupAlpha, AnimationCurve::EaseInOut(0, 0, s.showSeconds, 1));
    c->AddTrack(show, MotionTarget::Scale, AnimationCurve::EaseInOut(0, s.showStartScale, s.showSeconds, 1));
    c->AddTrack(shown, MotionTarget::GroupAlpha, AnimationCurve::Constant(0, 1, 1));
    c->AddTrack(shown, MotionTarget::Scale, AnimationCurve::Constant(0, 1, 1));
    // The fade-out starts from the alpha the screen has, so a hide during the show never flashes.
    c->AddTrack(hide, MotionTarget::GroupAlpha, AnimationCurve::EaseInOut(0, 1, s.hideSeconds, 0), true);
    c->AddTrack(hide, MotionTarget::Scale, AnimationCurve::EaseInOut(0, 1, s.hideSeconds, s.hideEndScale),
                true);
    c->AddTriggerTransition(AnimatorTransition::kAnyState, show, kShowTrigger);
    c->AddTriggerTransition(AnimatorTransition::kAnyState, hide, kHideTrigger);
    c->AddExitTransition(show, shown, 1.0f);
    c->AddExitTransition(hide, hidden, 1.0f);
    c->SetDefaultState(hidden);
    return c;
}

Animator& ScreenAnimator::AddTo(GameObject& screen, const ScreenAnimationSettings& settings) {
    // The alpha tracks need a group to act on; one already on the screen is kept.
    if (!screen.Find<UiGroup>()) screen.Add<UiGroup>();
    Animator& a = screen.Add<Animator>();
    a.SetController(MakeController(settings));
    return a;
}

}  // namespace sb
