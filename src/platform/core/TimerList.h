// Delayed and repeated calls of the world: each owned by an object (dropped if it dies first), scaled
// or real seconds, run in the frame loop's delayed-call step in the order they were made.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace sb {

struct FrameTime;

class TimerList {
public:
    explicit TimerList(const FrameTime& time) : time_(time) {}
    ~TimerList();
    uint64_t Add(const Object* owner, float delay, float interval, bool repeat, bool scaled,
                 std::function<void()> fn);
    void Cancel(uint64_t token);
    void CancelOwnedBy(const Object& owner);
    void CancelAll();
    void Run();
    size_t Count() const;
    // Real seconds from the current frame's time until the next live call is due (0 when one is
    // overdue); infinity when none is, or only scaled ones while time stands still.
    double RealSecondsUntilNextDue() const;

private:
    struct Timer {
        uint64_t token;
        Lifeline* owner;  // retained; null for an unowned call
        double due;
        float interval;
        bool repeat;
        bool scaled;
        bool cancelled;
        std::function<void()> fn;
    };
    double Now(bool scaled) const;
    void Drop(Timer& t);

    const FrameTime& time_;
    std::vector<Timer> timers_;
    uint64_t next_ = 1;
    int running_ = 0;
};

}  // namespace sb
