#include "backends/web/FixedSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace sb {
namespace {

constexpr double kStep = 1.0 / 60.0;

// The steps of each frame of a run of frames `gap` seconds apart.
std::vector<int> Frames(FixedSteps& steps, double& now, double gap, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        now += gap;
        out.push_back(steps.Take(now));
    }
    return out;
}

int Sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v)
        s += x;
    return s;
}

TEST(FixedSteps, TheWorldKeepsTheRealPaceOnEveryDisplayRate) {
    struct Case {
        const char* name;
        double gap;
        int frames;
        int steps;  // over the frames
    };
    for (const Case& c : {Case{"60 Hz", kStep, 600, 600}, Case{"120 Hz", kStep / 2, 1200, 600},
                          Case{"a software renderer at 7 frames a second", 1.0 / 7, 70, 600}}) {
        SCOPED_TRACE(c.name);
        FixedSteps steps(kStep);
        double now = 100;
        EXPECT_EQ(steps.Take(now), 1);  // the first frame steps once
        const std::vector<int> frames = Frames(steps, now, c.gap, c.frames);
        EXPECT_NEAR(Sum(frames), c.steps, 1);
        if (c.gap == kStep) {
            for (int n : frames)
                ASSERT_EQ(n, 1) << "frames at the step's own rate step once each";
        }
    }
}

TEST(FixedSteps, AFrameFarBehindDropsWhatItCannotStepAndTheTimeAwayIsNotOwed) {
    FixedSteps steps(kStep);
    double now = 0;
    steps.Take(now);
    now += 2.5;  // a stall of two and a half seconds
    EXPECT_EQ(steps.Take(now), FixedSteps::kMaxSteps);
    now += kStep;
    EXPECT_EQ(steps.Take(now), 1) << "the excess of the stall is not owed to later frames";

    steps.Restart();  // the page was hidden for a minute
    now += 60;
    EXPECT_EQ(steps.Take(now), 1);
    now += kStep;
    EXPECT_EQ(steps.Take(now), 1);
    // A clock that steps back owes nothing.
    EXPECT_EQ(steps.Take(now - 1), 0);
}

}  // namespace
}  // namespace sb
