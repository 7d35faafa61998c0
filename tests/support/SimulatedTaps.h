// A player tapping along with a steady beat, for the calibration tests: tap k answers beat k, late by
// a known latency plus a jitter, and a share of the taps are strays anywhere within their beat. The
// jitter of n taps is the n quantiles of a normal distribution of the given deviation, in shuffled
// order: every set has the spread asked for, so a test's tolerance is about the arithmetic, not about
// the luck of a draw. Reproducible from the seed.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace sb::test {

struct TapPlayer {
    double beatSeconds = 0.6;
    double latencySeconds = 0;
    double jitterSeconds = 0.015;  // standard deviation
    double strayShare = 0.10;
    uint32_t seed = 1;
};

// The standard normal quantile of p in (0, 1), by bisection on erf (precise enough for a test).
inline double NormalQuantile(double p) {
    double lo = -10, hi = 10;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        if (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// Times of `count` taps, tap k near beat `firstBeat + k`, on the timeline the beats fall on.
inline std::vector<double> SimulatedTaps(const TapPlayer& player, int count, int firstBeat = 0) {
    std::mt19937 random(player.seed);
    const int strays = static_cast<int>(std::lround(count * player.strayShare));
    const int steady = count - strays;
    std::vector<double> jitter;
    for (int i = 0; i < steady; ++i)
        jitter.push_back(player.jitterSeconds * NormalQuantile((i + 0.5) / steady));
    std::shuffle(jitter.begin(), jitter.end(), random);
    std::vector<bool> stray(static_cast<size_t>(count), false);
    std::fill(stray.begin(), stray.begin() + strays, true);
    std::shuffle(stray.begin(), stray.end(), random);
    std::uniform_real_distribution<double> anywhere(0.0, player.beatSeconds);
    std::vector<double> taps;
    size_t next = 0;
    for (int k = 0; k < count; ++k) {
        const double beat = (firstBeat + k) * player.beatSeconds;
        taps.push_back(stray[static_cast<size_t>(k)] ? beat + anywhere(random)
                                                     : beat + player.latencySeconds + jitter[next++]);
    }
    return taps;
}

}  // namespace sb::test
