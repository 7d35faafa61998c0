/*
 * Assembles the base of a screen object: rectangle, canvas, touch receiver, then the animator with
 * its two state watchers.
 */
#include "ui/framework/ScreenTemplateParts.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiRect.h"
#include "ui/framework/HideState.h"
#include "ui/framework/ShowState.h"

namespace sb {

Canvas& BuildScreenRoot(GameObject& root, const ScreenAnimationSettings& settings) {
    // Called for its effect; the returned rectangle isn't needed.
    UiRect::Of(root);
    // An existing canvas or touch receiver is reused, so a root that already has one doesn't get a
    // second.
    Canvas& canvas = root.Find<Canvas>() ? *root.Find<Canvas>() : root.Add<Canvas>();
    if (!root.Find<TouchReceiver>()) root.Add<TouchReceiver>();
    AddScreenAnimator(root, settings);
    return canvas;
}

Animator& AddScreenAnimator(GameObject& screen, const ScreenAnimationSettings& settings) {
    Animator& animator = ScreenAnimator::AddTo(screen, settings);
    animator.AddBehaviour<ShowState>(ScreenAnimator::kShowState);
    animator.AddBehaviour<HideState>(ScreenAnimator::kHideState);
    return animator;
}

}  // namespace sb
