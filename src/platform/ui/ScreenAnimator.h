// The default controller of a screen's animator: from "Hidden" (the default state), the trigger "Show"
// enters "Show", which fades the screen's group alpha from 0 to 1 and scales it up to 1, then rests in
// "Shown"; the trigger "Hide" (from any state) enters "Hide", which fades it out from whatever alpha it
// has and scales it down from whatever scale it has, then rests in "Hidden". The "Show" and "Hide" states are
// where screens attach their state behaviours.
#pragma once
#include "platform/ui/AnimatorController.h"

namespace sb {

class Animator;
class GameObject;

struct ScreenAnimationSettings {
    float showSeconds = 0.3f;
    float hideSeconds = 0.25f;
    float showStartScale = 0.9f;  // uniform scale at the start of "Show"
    float hideEndScale = 0.9f;    // uniform scale at the end of "Hide", relative to where it started
};

struct ScreenAnimator {
    static constexpr const char* kHiddenState = "Hidden";
    static constexpr const char* kShowState = "Show";
    static constexpr const char* kShownState = "Shown";
    static constexpr const char* kHideState = "Hide";
    static constexpr const char* kShowTrigger = "Show";
    static constexpr const char* kHideTrigger = "Hide";

    static AnimatorControllerPtr MakeController(const ScreenAnimationSettings& settings = {});
    // Adds an animator with the default controller (and the group it fades) to a screen object.
    static Animator& AddTo(GameObject& screen, const ScreenAnimationSettings& settings = {});
};

}  // namespace sb
