// The small signal-processing parts every voice is built from: a deterministic noise source, a
// band-limited oscillator, a state-variable filter and a one-pole high-pass. All are plain values with
// no allocation, so a voice is just a handful of them on the stack.
#pragma once
#include <cmath>
#include <cstdint>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

constexpr double kTwoPi = 6.283185307179586476925;

// Xorshift noise: the same seed always gives the same samples, on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(static_cast<int32_t>(NextBits())) * (1.0f / 2147483648.0f); }
    // Uniform in [0, 1).
    double Unit() { return (NextBits() >> 8) * (1.0 / 16777216.0); }

private:
    uint32_t state_;
};

// 32-bit FNV-1a of a text: seeds and stream numbers derived from names.
uint32_t HashName(const char* text, uint32_t basis = 2166136261u);

// Oscillator with polynomial band-limited steps on the saw, square and pulse edges.
class Oscillator {
public:
    Oscillator(Wave wave, double phase, float pulseWidth, uint32_t noiseSeed)
        : wave_(wave), phase_(phase), pulseWidth_(pulseWidth), noise_(noiseSeed) {}
    // One sample at `frequency` Hz; `rate` is the sample rate.
    float Next(double frequency, double rate);

private:
    Wave wave_;
    double phase_;  // 0..1
    float pulseWidth_;
    Noise noise_;
};

// Trapezoidal state-variable filter (low-pass and band-pass outputs).
class StateVariableFilter {
public:
    // cutoff in Hz, resonance 0..0.95.
    void Set(double cutoff, double resonance, double rate);
    float LowPass(float x) {
        Tick(x);
        return static_cast<float>(low_);
    }
    float BandPass(float x) {
        Tick(x);
        return static_cast<float>(band_);
    }

private:
    void Tick(float x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        band_ = v1;
        low_ = v2;
    }
    double a1_ = 1, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0;
};

class OnePoleHighPass {
public:
    void Set(double cutoff, double rate) { coefficient_ = std::exp(-kTwoPi * cutoff / rate); }
    float Process(float x) {
        low_ = (1.0 - coefficient_) * x + coefficient_ * low_;
        return static_cast<float>(x - low_);
    }

private:
    double coefficient_ = 0, low_ = 0;
};

// Constant-power pan gains for pan in -1..1.
inline void PanGains(float pan, float& left, float& right) {
    const double angle = (pan + 1.0) * 0.25 * 3.14159265358979323846;
    left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
    right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
}

}  // namespace sb::compose
