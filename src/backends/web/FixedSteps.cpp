#include "backends/web/FixedSteps.h"

#include <algorithm>

namespace sb {

int FixedSteps::Take(double now) {
    if (step_ <= 0) return 1;
    if (last_ < 0) {
        last_ = now;
        owed_ = 0;
        return 1;
    }
    owed_ += std::max(0.0, now - last_);
    last_ = now;
    owed_ = std::min(owed_, kMaxSteps * step_);
    // A hair under a whole step counts as one: frames at exactly the step's rate must not alternate
    // between none and two through rounding.
    const int steps = static_cast<int>((owed_ + 1e-9) / step_);
    owed_ = std::max(0.0, owed_ - steps * step_);
    return steps;
}

}  // namespace sb
