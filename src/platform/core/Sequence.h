// Step-by-step sequences as C++20 coroutines, owned by a component and resumed once per frame on the
// main thread:
//
//     Sequence Blink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//     StartSequence(Blink());
//
// A sequence runs at once up to its first wait; afterwards the engine resumes it in the frame loop's
// sequence step, in the order sequences were started. It ends when it returns, when its owner stops all
// its sequences, or when its owner is destroyed or its object deactivated (the coroutine frame is then
// destroyed without being resumed, so nothing in it runs on a dead object). A sequence stopped while it
// is running (by itself, or by a sequence it started) runs on to its next wait and ends there: its frame
// is never freed under its feet.
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace sb {

class SequenceRunner;

enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, While, Sequence };

// Shared completion state of one sequence: lets a handle or another sequence wait for it.
struct SequenceState {
    bool done = false;
};

class Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        int64_t frameStarted = 0;
        std::function<bool()> predicate;
        std::shared_ptr<SequenceState> waitOn;
        std::shared_ptr<SequenceState> state = std::make_shared<SequenceState>();

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    Handle handle_;
};

// A weak view of a started sequence: whether it is still running; awaitable from another sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done; }
    const std::shared_ptr<SequenceState>& State() const { return state_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Sequence;
        h.promise().waitOn = state_;
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> state_;
};

// Waits. Each is an awaitable for `co_await` inside a Sequence.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Scaled game seconds (follows the time scale).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Real seconds (ignores the time scale).
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first sequence step (from the next frame on) where the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first sequence step (from the next frame on) where the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// A flag completed from a callback on the main thread (an asset load, a scene load): a sequence can
// `co_await signal` to resume once it is set.
class AsyncSignal {
public:
    AsyncSignal() : state_(std::make_shared<SequenceState>()) {}
    void Set() { state_->done = true; }
    bool IsSet() const { return state_->done; }
    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Sequence;
        h.promise().waitOn = state_;
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> state_;
};

}  // namespace sb
