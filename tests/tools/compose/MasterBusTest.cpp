// The master bus: the look-ahead limiter never lets a sample past its ceiling and gets there on a
// ramp (no click), and mastering lands a mix on the target loudness whatever its raw level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "compose/synth/MixMeter.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {

// A 220 Hz tone at `level` with short spikes of `spike` every half second, the first at the very
// start: music whose peaks stand far above its body, as drum hits do over a pad.
StereoBuffer SpikyTone(double seconds, float level, float spike) {
    StereoBuffer b(static_cast<int64_t>(seconds * kSampleRate));
    for (int64_t i = 0; i < b.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float x = level * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 220.0 * t));
        if (std::fmod(t, 0.5) < 0.003)
            x += spike * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 900.0 * t));
        b.left[static_cast<size_t>(i)] = x;
        b.right[static_cast<size_t>(i)] = -0.8f * x;
    }
    return b;
}

TEST(MasterBus, TheLimiterHoldsItsCeilingOnASmoothGain) {
    struct Case {
        float level, spike, ceiling;
    };
    for (const Case c : {Case{0.2f, 1.5f, 0.8f}, Case{0.5f, 4.0f, 0.5f}, Case{0.1f, 0.05f, 0.9f}}) {
        SCOPED_TRACE(std::to_string(c.spike) + " into " + std::to_string(c.ceiling));
        const StereoBuffer raw = SpikyTone(3.0, c.level, c.spike);
        StereoBuffer limited = raw;
        LimitPeaks(limited, c.ceiling, kSampleRate);
        float peak = 0.0f, worstStep = 0.0f, previousGain = -1.0f;
        for (size_t i = 0; i < raw.left.size(); ++i) {
            peak = std::max({peak, std::fabs(limited.left[i]), std::fabs(limited.right[i])});
            if (std::fabs(raw.left[i]) > 1e-3f) {
                const float gain = limited.left[i] / raw.left[i];
                if (previousGain >= 0.0f) worstStep = std::max(worstStep, std::fabs(gain - previousGain));
                previousGain = gain;
            }
        }
        EXPECT_LE(peak, c.ceiling);
        // The gain moves a little per sample: a 5 ms ramp, never a jump.
        EXPECT_LT(worstStep, 0.02f);
        if (c.level + c.spike <= c.ceiling) {
            EXPECT_EQ(limited.left, raw.left);  // nothing to limit
        }
    }
}

TEST(MasterBus, MasteringLandsOnTheTargetLoudnessUnderTheCeiling) {
    for (float level : {0.02f, 0.3f, 1.5f}) {
        SCOPED_TRACE(level);
        StereoBuffer mix = SpikyTone(6.0, level, 3.0f * level);
        MasterMix(mix, kSampleRate);
        EXPECT_NEAR(IntegratedLoudness(mix, kSampleRate), kTargetLufs, 0.1);
        float peak = 0.0f;
        for (size_t i = 0; i < mix.left.size(); ++i)
            peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
        EXPECT_LE(20.0 * std::log10(peak), kLimiterCeilingDb + 1e-3);
        EXPECT_EQ(mix.left.back(), 0.0f);  // the end fade
    }
}

}  // namespace
}  // namespace sb::compose
