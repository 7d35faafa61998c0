/*
 * Both ways a state can end meet in Exit, whose flag lets one report through: a state that ended
 * at time 1.02 and is left at 3.5 reports nothing more until it is entered again.
 */
#include "ui/framework/AnimatorStateWatcher.h"

namespace sb {

void AnimatorStateWatcher::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    if (!FromOwnAnimator(animator)) return;
    wasExited_ = false;
    RaiseEntered();
}

void AnimatorStateWatcher::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info) {
    if (!FromOwnAnimator(animator)) return;
    if (info.normalizedTime > 1.0f) Exit();
}

void AnimatorStateWatcher::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    if (!FromOwnAnimator(animator)) return;
    Exit();
}

void AnimatorStateWatcher::Exit() {
    if (wasExited_) return;
    wasExited_ = true;
    RaiseExited();
}

}  // namespace sb
