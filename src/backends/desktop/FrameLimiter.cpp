/*
 * Returns the time left until a planned frame start, then moves that start on by one period.
 */
#include "backends/desktop/FrameLimiter.h"

namespace sb {

double FrameLimiter::WaitBeforeFrame(double now, int targetFrameRate, bool vSync) {
    if (targetFrameRate <= 0 || vSync) {
        scheduled_ = false;
        return 0;
    }
    const double period = 1.0 / targetFrameRate;
    if (!scheduled_ || now - nextStart_ > period) {
        nextStart_ = now;
        scheduled_ = true;
    }
    const double wait = nextStart_ > now ? nextStart_ - now : 0;
    // At 50 frames a second, a call 0.01 s late waits 0 and the next start stays on the grid, 0.01
    // s away.
    nextStart_ += period;
    return wait;
}

}  // namespace sb
