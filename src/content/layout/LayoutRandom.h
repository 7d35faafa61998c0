// The generator's random numbers: SplitMix64 with its own conversions to ranges, so a layout depends
// on its seed only, never on the standard library's distributions (which differ between versions).
#pragma once
#include <cstdint>

namespace sb::layout {

class LayoutRandom {
public:
    explicit LayoutRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(double p) { return Unit() < p; }

    // FNV-1a of a name, to seed a track's layout from the track's name.
    static uint64_t HashName(const char* data, uint64_t size) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (uint64_t i = 0; i < size; ++i)
            h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
        return h;
    }

private:
    uint64_t state_;
};

}  // namespace sb::layout
