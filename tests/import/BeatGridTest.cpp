// The tempo choice between two tempos of the range (90 and 180 BPM): hits on every eighth fit the
// faster grid best, yet the pulse the beat tracker follows decides, in the phase it follows.
#include <gtest/gtest.h>

#include <cmath>

#include "import/BeatGrid.h"

namespace sb::import {
namespace {

struct TempoChoice {
    const char* what;
    double trackedBpm;
    double trackedPhase;  // seconds: where the tracker's beats fall
    double bpm;           // chosen
    double origin;        // of the chosen grid, modulo its period
};

class EighthsSong : public ::testing::TestWithParam<TempoChoice> {};

TEST_P(EighthsSong, TheTrackedPulseChoosesBetween90And180) {
    const TempoChoice& c = GetParam();
    SCOPED_TRACE(c.what);
    BeatAnalysis a;
    const double eighth = 60.0 / 180.0;
    for (double t = 0.5; t < 60.0; t += 60.0 / c.trackedBpm)
        a.beats.push_back(t + c.trackedPhase);
    // Hits of one strength on every eighth from 0.5 s: the 180 BPM grid carries all of them.
    for (int k = 0; 0.5 + k * eighth < 60.0; ++k)
        a.onsets.push_back({0.5 + k * eighth, 1.0});
    const auto grid = FitBeatGrid(a);
    ASSERT_TRUE(grid);
    EXPECT_NEAR(grid->Bpm(), c.bpm, 0.01);
    const double phase = std::fmod(grid->origin - 0.5 + 100.0 * grid->period, grid->period);
    EXPECT_NEAR(std::min(phase, grid->period - phase), c.origin, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Tracked, EighthsSong,
                         ::testing::Values(TempoChoice{"at 90 on the first eighth", 90, 0.0, 90, 0.0},
                                           TempoChoice{"at 90 on the second eighth", 90, 1.0 / 3.0, 90,
                                                       1.0 / 3.0},
                                           TempoChoice{"at 180", 180, 0.0, 180, 0.0}));

}  // namespace
}  // namespace sb::import
