// How many fixed steps of the world each browser frame owes: the real time since the last frame, in
// whole steps, with the remainder carried to the next frame, so the world keeps the real pace on any
// display rate (none on some frames of a display faster than the step, several on a slow one). A frame
// far behind (more than kMaxSteps steps) drops the excess: the game slows down instead of racing to
// catch up. After Restart (the page was hidden) the time away is not owed. Plain C++, tested natively.
#pragma once

namespace sb {

class FixedSteps {
public:
    static constexpr int kMaxSteps = 60;

    explicit FixedSteps(double stepSeconds) : step_(stepSeconds) {}

    // `now` in seconds on any steady clock; returns the steps to run this frame.
    int Take(double now);
    // The next Take counts from its own moment (one step).
    void Restart() { last_ = -1; }
    double StepSeconds() const { return step_; }

private:
    double step_;
    double last_ = -1;
    double owed_ = 0;
};

}  // namespace sb
