#include <gtest/gtest.h>

#include "backends/desktop/FrameLimiter.h"

namespace sb {
namespace {

// Frames are started at the times in `starts` (what the loop reaches after waiting what it was told
// plus any overrun); the waits the limiter hands out must keep a 60 Hz grid.
struct Case {
    const char* name;
    int fps;
    bool vSync;
    std::vector<double> callTimes;
    std::vector<double> expectedWaits;
};

TEST(FrameLimiterTest, WaitsKeepTheFrameGrid) {
    const double p = 1.0 / 60.0;
    const std::vector<Case> cases = {
        {"no cap", -1, false, {0.0, 0.001, 0.002}, {0, 0, 0}},
        {"vsync paces instead", 60, true, {0.0, 0.001}, {0, 0}},
        {"fast frames wait out the period", 60, false, {0.0, 0.004, p + 0.004}, {0, p - 0.004, p - 0.004}},
        // A frame slightly late: the next one starts at once and the grid is kept.
        {"short overrun is absorbed", 60, false, {0.0, p + 0.005, p + 0.006}, {0, 0, p - 0.006}},
        // A long stall restarts the grid rather than rushing several frames.
        {"stall restarts the grid", 60, false, {0.0, 1.0, 1.001}, {0, 0, p - 0.001}},
        {"30 fps", 30, false, {0.0, 0.010}, {0, 1.0 / 30.0 - 0.010}},
    };
    for (const Case& c : cases) {
        FrameLimiter limiter;
        for (size_t i = 0; i < c.callTimes.size(); ++i)
            EXPECT_NEAR(limiter.WaitBeforeFrame(c.callTimes[i], c.fps, c.vSync), c.expectedWaits[i], 1e-9)
                << c.name << ", call " << i;
    }
}

TEST(FrameLimiterTest, AverageRateStaysAtTheTarget) {
    FrameLimiter limiter;
    double now = 0;
    for (int frame = 0; frame < 600; ++frame) {
        now += limiter.WaitBeforeFrame(now, 60, false);
        now += (frame % 3 == 0) ? 0.012 : 0.002;  // uneven work, always under one period
    }
    EXPECT_NEAR(now, 600.0 / 60.0, 0.02);
}

}  // namespace
}  // namespace sb
