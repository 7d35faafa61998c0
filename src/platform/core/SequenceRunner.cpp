/*
 * Implements the waits and the runner that drives the coroutines. Starting a sequence resumes it
 * at once; a wait records its condition in the coroutine's promise, and Resume later tests that
 * record and runs the sequence again when it holds. A sequence that returns, throws, is stopped or
 * loses its owner ends in Finish, which destroys the coroutine frame but leaves an empty entry, so
 * indices held further up the call stack stay valid until Compact erases it.
 */
#include "platform/core/SequenceRunner.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sb {

// Rethrows the current exception to learn its type, then logs it. The exception goes no further:
// the coroutine moves on to its final suspend point, so Run sees it as done and it is finished as
// if it had returned.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown exception");
    }
}

static Sequence::promise_type& PromiseOf(Sequence::Handle h) {
    return h.promise();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::NextFrame;
    p.frameStarted = p.runner->Time().frameCount;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::ScaledTime;
    p.wakeAt = p.runner->Time().time + seconds;
    p.frameStarted = p.runner->Time().frameCount;
}

void WaitRealtime::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::RealTime;
    p.wakeAt = p.runner->Time().realtimeSinceStartup + seconds;
    p.frameStarted = p.runner->Time().frameCount;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.frameStarted = p.runner->Time().frameCount;
}

void WaitWhile::await_suspend(Sequence::Handle h) noexcept {
    auto& p = PromiseOf(h);
    p.wait = WaitKind::While;
    p.predicate = std::move(predicate);
    p.frameStarted = p.runner->Time().frameCount;
}

SequenceRunner::~SequenceRunner() {
    StopEverything();
}

SequenceHandle SequenceRunner::Start(Component* owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    if (owner && (owner->IsDestroyPending() || !owner->Owner().ActiveInHierarchy())) {
        Log::Warning("sequence not started: its owner '" + owner->Owner().Name() +
                     "' is inactive or destroyed");
        // Marked done so that a sequence awaiting the returned handle goes on instead of waiting
        // for ever. The state is copied out before the frame that holds it is destroyed.
        h.promise().state->done = true;
        auto state = h.promise().state;
        h.destroy();
        return SequenceHandle(std::move(state));
    }
    auto state = h.promise().state;
    // Set before the first run, because the waits read the clock through it.
    h.promise().runner = this;
    if (owner) ++owner->sequences_;
    entries_.push_back(Entry{h, Ref<Component>(owner), owner == nullptr, false});
    // Run at once up to the first wait. The entry may move if the coroutine starts more sequences, so
    // work on a copy of its index.
    size_t index = entries_.size() - 1;
    Entry e = entries_[index];
    bool alive = Run(e);
    if (!alive || entries_[index].stopped) Finish(entries_[index]);
    return SequenceHandle(std::move(state));
}

bool SequenceRunner::OwnerLive(const Entry& e) const {
    if (e.ownerless) return true;
    Component* c = e.owner.Get();
    return c && !c->IsDestroyPending() && c->Owner().ActiveInHierarchy() && !c->Owner().IsDestroyPending();
}

bool SequenceRunner::Ready(Sequence::promise_type& p) const {
    // Frame, time and predicate waits need a later frame than the one they began in: a WaitSeconds
    // of 0 begun in frame 5 resumes in frame 6 at the earliest. The 1e-9 absorbs rounding in the
    // clock sums. An empty predicate never ends an Until wait, but ends a While wait in the next
    // frame. Waiting on another sequence has no frame test, so it can end within the same step.
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return time_.frameCount > p.frameStarted;
        case WaitKind::ScaledTime:
            return time_.frameCount > p.frameStarted && time_.time >= p.wakeAt - 1e-9;
        case WaitKind::RealTime:
            return time_.frameCount > p.frameStarted && time_.realtimeSinceStartup >= p.wakeAt - 1e-9;
        case WaitKind::Until:
            return time_.frameCount > p.frameStarted && p.predicate && p.predicate();
        case WaitKind::While:
            return time_.frameCount > p.frameStarted && !(p.predicate && p.predicate());
        case WaitKind::Sequence:
            return !p.waitOn || p.waitOn->done;
    }
    return true;
}

bool SequenceRunner::Run(Entry& e) {
    auto& p = e.handle.promise();
    // The old wait is cleared before resuming, as the coroutine records its next one while it
    // runs.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    p.waitOn.reset();
    running_.push_back(e.handle);
    e.handle.resume();
    running_.pop_back();
    return !e.handle.done();
}

bool SequenceRunner::IsRunning(Sequence::Handle h) const {
    for (Sequence::Handle r : running_)
        if (r == h) return true;
    return false;
}

void SequenceRunner::Stop(Entry& e) {
    if (!e.handle) return;
    if (IsRunning(e.handle)) {
        e.stopped = true;  // destroyed once it suspends
    } else {
        Finish(e);
    }
}

void SequenceRunner::Finish(Entry& e) {
    if (!e.handle) return;
    if (Component* c = e.owner.Get()) --c->sequences_;
    // Flagged before the frame is destroyed, since the promise holding this pointer goes with it.
    e.handle.promise().state->done = true;
    e.handle.destroy();
    e.handle = {};
    dirty_ = true;
}

void SequenceRunner::Resume() {
    // Sequences started during this step have already run to their first wait; the count taken
    // here leaves them for the next step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].handle) continue;
        if (entries_[i].stopped || !OwnerLive(entries_[i])) {
            Finish(entries_[i]);
            continue;
        }
        if (!Ready(entries_[i].handle.promise())) continue;
        Entry e = entries_[i];  // the vector may grow while it runs
        bool alive = Run(e);
        Entry& slot = entries_[i];
        if (!alive || slot.stopped) Finish(slot);
    }
    if (dirty_) Compact();
}

void SequenceRunner::StopAll(const Component& owner) {
    if (owner.sequences_ == 0) return;  // most components own none: no walk
    for (auto& e : entries_)
        if (e.handle && !e.ownerless && e.owner.Get() == &owner) Stop(e);
}

void SequenceRunner::StopDying() {
    for (auto& e : entries_) {
        if (!e.handle || e.ownerless) continue;
        // An owner that is merely inactive is not handled here; Resume ends its sequences through
        // OwnerLive.
        const Component* c = e.owner.Get();
        if (!c || c->IsDestroyPending() || c->Owner().IsDestroyPending()) Stop(e);
    }
}

void SequenceRunner::StopEverything() {
    for (auto& e : entries_)
        Stop(e);
    // Entries of running sequences are still read by the runs that hold them.
    if (running_.empty()) Compact();
}

void SequenceRunner::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    dirty_ = false;
}

size_t SequenceRunner::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        n += e.handle && !e.stopped;
    return n;
}

}  // namespace sb
