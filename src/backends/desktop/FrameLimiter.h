// The frame cap: how long to wait before the next frame so frames start at most `targetFrameRate`
// times a second. Frames are scheduled on a fixed grid, so short waits average out; a frame that runs
// more than one period late restarts the grid instead of rushing to catch up.
#pragma once

namespace sb {

class FrameLimiter {
public:
    // Seconds to wait, from `now`, before the next frame starts. No cap (0) when `targetFrameRate` is
    // not positive or vertical sync paces the frames instead.
    double WaitBeforeFrame(double now, int targetFrameRate, bool vSync);

private:
    double nextStart_ = 0;
    bool scheduled_ = false;
};

}  // namespace sb
