/*
 * Keeps delayed and repeating callbacks against the scaled or the real clock, and calls the due
 * ones from Run. A timer with an owner shares its lifeline, so it ends without a call once the
 * owner is destroyed. Cancelling marks an entry rather than erasing it, because Run may be walking
 * the list; the outermost Run erases marked entries at its end.
 */
#include "platform/core/TimerList.h"

#include <algorithm>
#include <limits>

#include "platform/core/Time.h"

namespace sb {

TimerList::~TimerList() {
    CancelAll();
}

double TimerList::Now(bool scaled) const {
    return scaled ? time_.time : time_.realtimeSinceStartup;
}

uint64_t TimerList::Add(const Object* owner, float delay, float interval, bool repeat, bool scaled,
                        std::function<void()> fn) {
    Lifeline* life = owner ? owner->Life() : nullptr;
    Lifeline::Retain(life);
    if (delay < 0) delay = 0;
    if (repeat && interval <= 0) interval = 1e-4f;  // a zero interval would run every frame forever
    timers_.push_back(
        Timer{next_, life, Now(scaled) + delay, interval, repeat, scaled, false, std::move(fn)});
    return next_++;
}

void TimerList::Drop(Timer& t) {
    // Keeps a second cancel from releasing the lifeline twice.
    if (t.cancelled) return;
    t.cancelled = true;
    Lifeline::Release(t.owner);
    t.owner = nullptr;
}

void TimerList::Cancel(uint64_t token) {
    for (auto& t : timers_)
        if (t.token == token) Drop(t);
}

void TimerList::CancelOwnedBy(const Object& owner) {
    for (auto& t : timers_)
        if (t.owner == owner.Life()) Drop(t);
}

void TimerList::CancelAll() {
    for (auto& t : timers_)
        Drop(t);
    if (running_ == 0) timers_.clear();
}

void TimerList::Run() {
    ++running_;
    // Timers added by a callback lie beyond this count and wait for the next Run.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.cancelled) continue;
        if (t.owner && !t.owner->alive) {
            Drop(t);
            continue;
        }
        const double now = Now(t.scaled);
        if (now + 1e-9 < t.due) continue;
        if (t.repeat) {
            // With interval 1 and due 10, a run at 10.2 sets 11, while one at 13.5 sets 14.5.
            t.due += t.interval;
            if (t.due <= now) t.due = now + t.interval;  // after a stall, no burst of catch-up calls
            // Call a copy: the call may add timers (and move this one).
            std::function<void()> fn = t.fn;
            fn();
        } else {
            // Moved out and dropped before the call, which may add timers and leave t dangling.
            std::function<void()> fn = std::move(t.fn);
            Drop(t);
            fn();
        }
    }
    if (--running_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

// Scaled timers are converted to real time: 2 s left at time scale 0.5 gives 4. At scale 0 they
// are skipped, and the result is infinity when nothing is left to wait for.
double TimerList::RealSecondsUntilNextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Timer& t : timers_) {
        if (t.cancelled || (t.owner && !t.owner->alive)) continue;
        const double left = std::max(0.0, t.due - Now(t.scaled));
        if (!t.scaled)
            next = std::min(next, left);
        else if (time_.timeScale > 0)
            next = std::min(next, left / time_.timeScale);
    }
    return next;
}

size_t TimerList::Count() const {
    size_t n = 0;
    for (const auto& t : timers_)
        n += !t.cancelled && (!t.owner || t.owner->alive);
    return n;
}

}  // namespace sb
