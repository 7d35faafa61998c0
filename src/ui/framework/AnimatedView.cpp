/*
 * Drives a view from trigger to finished transition. Initialize has to run first to find the
 * animator; Show then subscribes to the animator's watchers, which call the Begin and End methods
 * as its states are entered and left. Hide relies on the subscriptions made by that Show, and
 * EndHide drops them. Where SubscribeToStates found no watchers, Show or Hide calls its Begin and
 * End methods itself.
 */
#include "ui/framework/AnimatedView.h"

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "ui/framework/HideState.h"
#include "ui/framework/ShowState.h"
#include "ui/framework/UiEventSystem.h"
#include "ui/framework/UiScreenManager.h"

namespace sb {

void AnimatedView::Show() {
    Owner().SetActive(true);
    // Subscribed before the animator is enabled and triggered, so that the entry into the show
    // state is heard.
    SubscribeToStates();
    if (Animator* animator = mainAnimator_.Get()) animator->SetEnabled(true);
    // Each Show or Hide takes one input block and its End method gives one back. A hide asked for
    // during a show holds two: EndShow returns one when the show state is left, EndHide the other.
    SetInputStateActive(false);
    SetStrigger(ShowKey());
    if (!hasShowStates_) {
        Log::Warning("[Module.Ui] " + Owner().Name() + " has no animator show state to watch; shown at once");
        BeginShow();
        EndShow();
    }
}

void AnimatedView::Hide() {
    SetInputStateActive(false);
    SetStrigger(HideKey());
    if (!hasHideStates_) {
        Log::Warning("[Module.Ui] " + Owner().Name() +
                     " has no animator hide state to watch; hidden at once");
        BeginHide();
        EndHide();
    }
}

void AnimatedView::Hide(ViewCallback onHidden) {
    if (onHidden) {
        if (hideEndCallback_) {
            // Chained rather than replaced, so two hides asked for during one transition both get
            // their callback, in the order they asked.
            hideEndCallback_ = [first = std::move(hideEndCallback_),
                                second = std::move(onHidden)](AnimatedView& view) {
                first(view);
                second(view);
            };
        } else {
            hideEndCallback_ = std::move(onHidden);
        }
    }
    // Called after the callback is stored, because a hide without watchers reaches EndHide before
    // it returns. The call is virtual, so a derived screen's own Hide runs too.
    Hide();
}

void AnimatedView::HideImmediately() {
    OnHideBegin.Raise(*this);
    EndHide();
}

void AnimatedView::SetData(std::any data) {
    data_ = std::move(data);
    // Passes the stored copy, so the reference stays good until the next SetData.
    OnDataSet(data_);
}

void AnimatedView::Initialize() {
    Owner().SetActive(false);
    mainAnimator_ = Ref<Animator>(Owner().FindInChildren<Animator>(true));
    if (Animator* animator = mainAnimator_.Get()) animator->SetEnabled(false);
    if (!mainCanvas_) mainCanvas_ = Ref<Canvas>(Owner().FindInChildren<Canvas>(true));
    if (Canvas* canvas = mainCanvas_.Get())
        if (UiScreenManager* manager = UiScreenManager::Instance(GetWorld()))
            canvas->SetCameraSpace(manager->UiCamera());
}

void AnimatedView::SetMainCanvas(Canvas* canvas) {
    mainCanvas_ = Ref<Canvas>(canvas);
}

void AnimatedView::Deinitialize() {
    UnsubscribeFromStates();
}

void AnimatedView::SetStrigger(std::string_view key) {
    if (Animator* animator = mainAnimator_.Get()) animator->SetTrigger(key);
}

void AnimatedView::SetInputStateActive(bool active) {
    UiEventSystem::Of(GetWorld()).SetActive(active, *this);
}

void AnimatedView::OnDestroy() {
    // A view destroyed in the middle of a transition (its scene unloaded) must not keep the UI blocked.
    if (auto* events = GetWorld().Service<UiEventSystem>()) events->ReleaseAll(*this);
}

void AnimatedView::SubscribeToStates() {
    // Listening again after an earlier show would hear every moment twice.
    UnsubscribeFromStates();
    // Cleared before the early return, so a view without an animator takes the immediate path in
    // both Show and Hide.
    hasShowStates_ = hasHideStates_ = false;
    Animator* animator = mainAnimator_.Get();
    if (!animator) return;
    std::vector<ShowState*> shows;
    std::vector<HideState*> hides;
    animator->GetBehaviours(shows);
    animator->GetBehaviours(hides);
    for (ShowState* s : shows) {
        s->SetAnimator(*animator);
        s->OnStateEntered.Add(*this, &AnimatedView::BeginShow);
        s->OnStateExited.Add(*this, &AnimatedView::EndShow);
    }
    for (HideState* h : hides) {
        h->SetAnimator(*animator);
        h->OnHideBegin.Add(*this, &AnimatedView::BeginHide);
        h->OnHideEnd.Add(*this, &AnimatedView::EndHide);
    }
    hasShowStates_ = !shows.empty();
    hasHideStates_ = !hides.empty();
    subscribed_ = Ref<Animator>(animator);
}

void AnimatedView::UnsubscribeFromStates() {
    Animator* animator = subscribed_.Get();
    // Reset before anything else, which makes a second call stop at the null check.
    subscribed_.Reset();
    if (!animator) return;
    std::vector<ShowState*> shows;
    std::vector<HideState*> hides;
    animator->GetBehaviours(shows);
    animator->GetBehaviours(hides);
    for (ShowState* s : shows) {
        s->OnStateEntered.Remove(*this, &AnimatedView::BeginShow);
        s->OnStateExited.Remove(*this, &AnimatedView::EndShow);
    }
    for (HideState* h : hides) {
        h->OnHideBegin.Remove(*this, &AnimatedView::BeginHide);
        h->OnHideEnd.Remove(*this, &AnimatedView::EndHide);
    }
}

void AnimatedView::BeginShow() {
    // Re-arms EndShow for this show.
    isShowEnded_ = false;
    OnShowBegin.Raise(*this);
    InvokeOnce(showBeginCallback_, *this);
}

void AnimatedView::EndShow() {
    // With several show states in one animator, more than one may report its end. Without this
    // check each would give back an input block and raise OnShowEnd again.
    if (isShowEnded_) return;
    isShowEnded_ = true;
    SetInputStateActive(true);
    OnShowEnd.Raise(*this);
    InvokeOnce(showEndCallback_, *this);
}

void AnimatedView::BeginHide() {
    OnHideBegin.Raise(*this);
    InvokeOnce(hideBeginCallback_, *this);
}

void AnimatedView::EndHide() {
    SetInputStateActive(true);
    // Dropped before the object is deactivated, so a state exit caused by that cannot bring the
    // view back into EndHide, which has no check of its own against running twice.
    UnsubscribeFromStates();
    Owner().SetActive(false);
    OnHideEnd.Raise(*this);
    InvokeOnce(hideEndCallback_, *this);
}

void AnimatedView::InvokeOnce(ViewCallback& callback, AnimatedView& view) {
    if (!callback) return;
    // Moved out and cleared before the call, so a callback that sets a new one for the next
    // transition does not have it wiped afterwards.
    ViewCallback call = std::move(callback);
    callback = nullptr;
    call(view);
}

}  // namespace sb
