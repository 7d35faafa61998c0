/*
 * Produces oscillator samples, filter coefficients and name hashes. The oscillator reads its phase
 * before stepping it, so the first sample sits at the starting phase. Set changes a filter's
 * coefficients but not its running state, so a voice can move the cutoff in mid-sound.
 */
#include "compose/synth/Dsp.h"

#include <algorithm>

namespace sb::compose {
namespace {

// Band-limited step correction at a discontinuity; t is the phase since the edge, dt the phase step.
double PolyBlep(double t, double dt) {
    // Just after the edge the correction runs from -1 at t = 0 up to 0 at t = dt, so a step up to
    // 1 starts at 0, halfway.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

uint32_t HashName(const char* text, uint32_t basis) {
    uint32_t h = basis;
    for (; *text; ++text) {
        h ^= static_cast<unsigned char>(*text);
        h *= 16777619u;
    }
    return h;
}

float Oscillator::Next(double frequency, double rate) {
    // At most half a cycle per sample, so one subtraction below is enough to wrap the phase.
    const double dt = std::min(frequency / rate, 0.5);
    double out = 0;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(kTwoPi * phase_);
            break;
        case Wave::Triangle:
            out = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
            break;
        case Wave::Saw:
            out = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
            break;
        case Wave::Square:
        case Wave::Pulse: {
            const double width = wave_ == Wave::Square ? 0.5 : pulseWidth_;
            out = phase_ < width ? 1.0 : -1.0;
            out += PolyBlep(phase_, dt);
            double falling = phase_ - width;
            if (falling < 0) falling += 1.0;
            out -= PolyBlep(falling, dt);
            break;
        }
        case Wave::Noise:
            out = noise_.Next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(out);
}

void StateVariableFilter::Set(double cutoff, double resonance, double rate) {
    // tan climbs steeply toward half the rate; at 44.1 kHz a cutoff of 20000 is held at 19845.
    cutoff = std::clamp(cutoff, 20.0, rate * 0.45);
    const double g = std::tan(3.14159265358979323846 * cutoff / rate);
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    a1_ = 1.0 / (1.0 + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

}  // namespace sb::compose
