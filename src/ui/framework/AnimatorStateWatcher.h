// The common part of the show and hide watchers: a behaviour on one animator state that reports the
// state's entry and, once per entry, its end: at the first update past normalised time 1.0 (one full
// play) or when the state is left, whichever comes first. Calls from any animator other than the one
// it was given (SetAnimator) are ignored.
#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/StateBehaviour.h"

namespace sb {

class AnimatorStateWatcher : public StateBehaviour {
public:
    void SetAnimator(Animator& animator) { animator_ = Ref<Animator>(animator); }
    Animator* GetAnimator() const { return animator_.Get(); }
    bool WasExited() const { return wasExited_; }

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info) override;

protected:
    virtual void RaiseEntered() = 0;
    virtual void RaiseExited() = 0;

private:
    bool FromOwnAnimator(const Animator& animator) const { return animator_.Get() == &animator; }
    void Exit();

    Ref<Animator> animator_;
    bool wasExited_ = false;
};

}  // namespace sb
