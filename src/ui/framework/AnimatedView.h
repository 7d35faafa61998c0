// Base of every animated view: a UI object whose show and hide are played by its animator. The view
// fires the show or hide trigger, blocks all UI input while the animation runs, and hears the
// animator's show and hide states through their watchers (ShowState, HideState), which mark the four
// transition moments:
//   BeginShow  the show state was entered:           OnShowBegin, then the one-shot show-begin callback
//   EndShow    the show state played through or was left (once per show): input unblocked, OnShowEnd,
//              the one-shot show-end callback
//   BeginHide  the hide state was entered:           OnHideBegin, the one-shot hide-begin callback
//   EndHide    the hide state played through or was left: input unblocked, watchers dropped, the
//              object deactivated, OnHideEnd, the one-shot hide-end callback
// HideImmediately jumps to EndHide (raising OnHideBegin first, without its one-shot callback).
// A view without an animator, or whose animator carries no watcher for the transition asked for, logs
// a warning and passes through that transition at once instead of blocking input for good.
//
// Data handed to a view travels as std::any (records by value, components as Ref<T>).
#pragma once
#include <any>
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace sb {

class Animator;
class Canvas;

class AnimatedView : public Component {
public:
    using ViewCallback = std::function<void(AnimatedView&)>;

    Event<AnimatedView&> OnShowBegin;
    Event<AnimatedView&> OnShowEnd;
    Event<AnimatedView&> OnHideBegin;
    Event<AnimatedView&> OnHideEnd;

    // Activates the view, listens to its animator's watchers, enables the animator, blocks input and
    // fires the show trigger.
    virtual void Show();
    // Blocks input and fires the hide trigger.
    virtual void Hide();
    // Adds `onHidden` to the one-shot hide-end callback, then Hide().
    void Hide(ViewCallback onHidden);
    void HideImmediately();
    // Keeps `data`, then hands it to OnDataSet.
    virtual void SetData(std::any data);
    // Deactivates the view, finds and disables its animator, finds its canvas (unless one was set) and
    // puts the canvas in camera space on the screen manager's UI camera.
    virtual void Initialize();
    // Stops listening to the animator's watchers (harmless when already done).
    virtual void Deinitialize();

    // Each replaces its one-shot callback (invoked once at its moment, then cleared).
    void SetShowBeginCallback(ViewCallback callback) { showBeginCallback_ = std::move(callback); }
    void SetShowEndCallback(ViewCallback callback) { showEndCallback_ = std::move(callback); }
    void SetHideBeginCallback(ViewCallback callback) { hideBeginCallback_ = std::move(callback); }
    void SetHideEndCallback(ViewCallback callback) { hideEndCallback_ = std::move(callback); }

    const std::any& Data() const { return data_; }
    bool IsShowEnded() const { return isShowEnded_; }
    Animator* MainAnimator() const { return mainAnimator_.Get(); }
    Canvas* MainCanvas() const { return mainCanvas_.Get(); }
    // The canvas to use (set on the template); otherwise the view's own is found at Initialize.
    void SetMainCanvas(Canvas* canvas);

    std::string_view TypeName() const override { return "AnimatedView"; }

protected:
    // Names of the animator triggers that start the show and the hide.
    virtual std::string_view ShowKey() const = 0;
    virtual std::string_view HideKey() const = 0;
    virtual void OnDataSet(const std::any& data) = 0;

    // Fires the animator trigger `key`.
    void SetStrigger(std::string_view key);
    // false: this view blocks UI input; true: one of its blocks ends.
    void SetInputStateActive(bool active);

    void OnDestroy() override;

private:
    void SubscribeToStates();
    void UnsubscribeFromStates();
    void BeginShow();
    void EndShow();
    void BeginHide();
    void EndHide();
    static void InvokeOnce(ViewCallback& callback, AnimatedView& view);

    Ref<Animator> mainAnimator_;
    Ref<Canvas> mainCanvas_;
    Ref<Animator> subscribed_;  // the animator whose watchers this view listens to
    bool hasShowStates_ = false;
    bool hasHideStates_ = false;
    ViewCallback showBeginCallback_;
    ViewCallback showEndCallback_;
    ViewCallback hideBeginCallback_;
    ViewCallback hideEndCallback_;
    bool isShowEnded_ = false;
    std::any data_;
};

}  // namespace sb
