// Seedable pseudo-random numbers that are the same on every platform and standard library: the
// xoshiro128** generator (Blackman and Vigna), its state filled from the seed by splitmix64, and range
// mappings written here rather than taken from <random>'s distributions. Each user owns its generator.
#pragma once
#include <cstdint>

namespace sb {

class Random {
public:
    // Seeded with 0: the same sequence on every run.
    Random() : Random(uint64_t{0}) {}
    explicit Random(uint64_t seed) { Seed(seed); }
    // A generator seeded from the wall clock and the process's monotonic clock: differs between runs.
    static Random FromClock();
    // A seed taken from the clocks, for logging and replaying a run.
    static uint64_t ClockSeed();

    // Restarts the sequence that `seed` gives.
    void Seed(uint64_t seed);

    // Next raw 32-bit output.
    uint32_t NextUInt32();
    // Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min. Unbiased.
    int RangeInt(int min, int maxExclusive);
    // Uniform float between min and max, both included (either order: the result lies between them).
    float RangeFloat(float min, float max);
    // Uniform float in [0, 1], both included: one of 2^24 evenly spaced values from 0 to 1.
    float Value01();

private:
    uint32_t s_[4] = {};
};

}  // namespace sb
