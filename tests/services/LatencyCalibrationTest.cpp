// The calibration's arithmetic: a player's taps at a known latency, with jitter and stray taps, give
// back that latency; taps that disagree are refused; the beat's wrap-around does not split the taps.
#include "services/LatencyCalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/SimulatedTaps.h"

namespace sb {
namespace {

using Verdict = LatencyCalibration::Verdict;

LatencyCalibration::Result Calibrate(const test::TapPlayer& player, int taps) {
    LatencyCalibration calibration(player.beatSeconds);
    for (double t : test::SimulatedTaps(player, taps, 3))
        calibration.AddTap(t);
    return calibration.Evaluate();
}

TEST(LatencyCalibration, SteadyTapsGiveTheLatencyWithinFiveMilliseconds) {
    // ±15 ms of jitter and one tap in ten a stray, over many draws of the strays and the order. Near
    // and past half a beat (300 ms) the taps straddle two beats; they are read as late, not early
    // (330 ms, beyond what the offset can hold, is clamped when stored, not read as -270).
    for (const double latencyMs : {0.0, 40.0, 120.0, 250.0, -40.0, -120.0, 290.0, 330.0}) {
        for (const int taps : {16, 24, 40}) {
            for (uint32_t seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE("latency " + std::to_string(latencyMs) + " ms, " + std::to_string(taps) +
                             " taps, seed " + std::to_string(seed));
                test::TapPlayer player;
                player.latencySeconds = latencyMs / 1000;
                player.seed = seed;
                const LatencyCalibration::Result r = Calibrate(player, taps);
                ASSERT_EQ(r.verdict, Verdict::Ready) << "spread " << r.spreadSeconds;
                EXPECT_NEAR(r.offsetMilliseconds, latencyMs, 5);
                EXPECT_EQ(r.offsetMilliseconds, std::lround(r.offsetSeconds * 1000));
                EXPECT_EQ(r.counted + r.strays, static_cast<size_t>(taps));
            }
        }
    }
}

TEST(LatencyCalibration, TapsThatDisagreeAreRefused) {
    for (const double latencyMs : {0.0, 120.0, 250.0}) {
        for (const int taps : {16, 40}) {
            for (uint32_t seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE("latency " + std::to_string(latencyMs) + " ms, seed " + std::to_string(seed));
                test::TapPlayer player;
                player.latencySeconds = latencyMs / 1000;
                player.jitterSeconds = 0.060;
                player.seed = seed;
                const LatencyCalibration::Result r = Calibrate(player, taps);
                EXPECT_EQ(r.verdict, Verdict::TooUneven);
                EXPECT_GT(r.spreadSeconds, LatencyCalibration::kMaxSpreadSeconds);
            }
        }
    }
}

TEST(LatencyCalibration, NoVerdictBeforeSixteenTaps) {
    LatencyCalibration calibration;
    test::TapPlayer player;
    player.latencySeconds = 0.1;
    player.jitterSeconds = 0;
    player.strayShare = 0;
    const auto taps = test::SimulatedTaps(player, 16);
    for (size_t i = 0; i + 1 < taps.size(); ++i)
        calibration.AddTap(taps[i]);
    LatencyCalibration::Result r = calibration.Evaluate();
    EXPECT_EQ(r.verdict, Verdict::NeedMoreTaps);
    EXPECT_EQ(r.offsetMilliseconds, 100) << "the estimate so far is shown";
    calibration.AddTap(taps.back());
    EXPECT_EQ(calibration.Evaluate().verdict, Verdict::Ready);
    EXPECT_EQ(LatencyCalibration().Evaluate().verdict, Verdict::NeedMoreTaps) << "no taps at all";
}

TEST(LatencyCalibration, OnlyTheMostRecentTapsCountAndNonsenseTimesAreIgnored) {
    LatencyCalibration calibration;
    test::TapPlayer early;
    early.latencySeconds = 0.2;
    early.jitterSeconds = 0.005;
    early.strayShare = 0;
    for (double t : test::SimulatedTaps(early, 64))
        calibration.AddTap(t);
    test::TapPlayer later = early;
    later.latencySeconds = 0.04;
    for (double t : test::SimulatedTaps(later, 64, 100))
        calibration.AddTap(t);
    calibration.AddTap(std::numeric_limits<double>::quiet_NaN());
    calibration.AddTap(std::numeric_limits<double>::infinity());
    EXPECT_EQ(calibration.TapCount(), LatencyCalibration::kMaximumTaps);
    EXPECT_NEAR(calibration.Evaluate().offsetMilliseconds, 40, 1);
    calibration.Clear();
    EXPECT_EQ(calibration.TapCount(), 0u);
}

TEST(LatencyCalibration, ATapIsPairedWithTheNearestBeatOnEitherSide) {
    // Taps far into the timeline and before its start both wrap onto the beat.
    LatencyCalibration calibration(0.5);
    for (int k = 0; k < 8; ++k) {
        calibration.AddTap(1000 * 0.5 + k * 0.5 + 0.03);
        calibration.AddTap(-k * 0.5 - 0.03 + 0.06);
    }
    for (double e : calibration.Errors())
        EXPECT_NEAR(e, 0.03, 1e-9);
    EXPECT_EQ(calibration.Evaluate().offsetMilliseconds, 30);
}

}  // namespace
}  // namespace sb
