// A tween's update and completion callbacks: any callable with no arguments, kept inline in the tween
// (captures up to kTweenCallbackSize bytes; larger ones fall back to the heap).
#pragma once
#include <cstddef>
#include <utility>

#include "platform/tween/InlineBox.h"

namespace sb {

inline constexpr std::size_t kTweenCallbackSize = 48;

class TweenCallbackBase {
public:
    virtual ~TweenCallbackBase() = default;
    virtual void Call() = 0;
};

template <class F>
class TweenCallbackOf final : public TweenCallbackBase {
public:
    explicit TweenCallbackOf(F fn) : fn_(std::move(fn)) {}
    void Call() override { fn_(); }

private:
    F fn_;
};

// Holds one callback (or none).
class TweenCallback {
public:
    template <class F>
    void Set(F&& fn) {
        box_.Emplace<TweenCallbackOf<std::decay_t<F>>>(std::forward<F>(fn));
    }
    void Reset() { box_.Reset(); }
    explicit operator bool() const { return static_cast<bool>(box_); }
    void operator()() const {
        if (box_) box_->Call();
    }
    bool OnHeap() const { return box_.OnHeap(); }

private:
    // +8: the callback's vtable pointer sits next to its captures.
    InlineBox<TweenCallbackBase, kTweenCallbackSize + sizeof(void*)> box_;
};

}  // namespace sb
