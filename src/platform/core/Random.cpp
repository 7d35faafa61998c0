#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>

namespace sb {

namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix64: turns any seed, 0 included, into well-mixed state words.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t Random::ClockSeed() {
    uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    uint64_t mono = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t mix = wall ^ (mono * 0x9e3779b97f4a7c15ull);
    return SplitMix64(mix);
}

Random Random::FromClock() {
    return Random(ClockSeed());
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // The all-zero state would repeat 0 for ever; splitmix64 never yields two zero words in a row, but
    // guard anyway.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span fits in 32 bits (at most 2^32 - 1). Lemire's multiply-and-reject mapping: unbiased, and
    // integer-only, so every platform draws the same numbers.
    const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t m = static_cast<uint64_t>(NextUInt32()) * range;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt32()) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Value01() {
    constexpr float kSteps = 16777215.0f;  // 2^24 - 1: every step is exact in a float
    return static_cast<float>(NextUInt32() >> 8) / kSteps;
}

float Random::RangeFloat(float min, float max) {
    const float u = Value01();
    // Weighted sum rather than min + (max - min) * u: no overflow for bounds of opposite sign near the
    // float limits, and u = 0 / u = 1 give exactly min / max. Rounding cannot leave the interval.
    const float r = min * (1.0f - u) + max * u;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

}  // namespace sb
