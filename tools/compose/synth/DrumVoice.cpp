#include "compose/synth/DrumVoice.h"

#include <algorithm>
#include <cmath>

#include "compose/synth/Dsp.h"

namespace sb::compose {
namespace {

constexpr double kKickSweep = 0.03;   // time constant of the kick's pitch fall
constexpr double kSnareBody = 0.045;  // time constant of the snare's tuned body
constexpr double kClapBurst = 0.008;  // spacing of the clap's bursts
constexpr double kDeathLevel = 1e-3;  // a hit has died away at this fraction of its start level
constexpr double kChokeFade = 0.002;  // seconds a hit takes to fall silent once the next one starts

float Saturate(float x, float drive) {
    if (drive <= 1.0f) return x;
    return static_cast<float>(std::tanh(drive * x) / std::tanh(drive));
}

// Metallic partials of the hat (ratios of a detuned square-wave cluster), scaled by `tone`.
constexpr double kHatPartials[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};

}  // namespace

int64_t DrumHitLength(InstrumentKind kind, const InstrumentSettings& s, int rate) {
    double seconds = s.decay * -std::log(kDeathLevel);
    if (kind == InstrumentKind::Clap) seconds += 2 * kClapBurst;
    if (kind == InstrumentKind::Snare) seconds = std::max(seconds, kSnareBody * -std::log(kDeathLevel));
    return static_cast<int64_t>(std::ceil(seconds * rate));
}

void RenderDrumHit(const DrumHit& hit, const InstrumentSettings& s, int rate, StereoBuffer& out) {
    const int64_t natural = DrumHitLength(hit.kind, s, rate);
    const int64_t chokeFade = std::max<int64_t>(1, std::llround(kChokeFade * rate));
    // A choked hit fades out from the next hit's start, under that hit's attack.
    const bool choked = hit.end < INT64_MAX - chokeFade && hit.end + chokeFade - hit.start < natural;
    const int64_t length =
        std::min(choked ? hit.end + chokeFade - hit.start : natural, out.Frames() - hit.start);
    if (length <= 0 || hit.start < 0) return;
    Noise noise(hit.seed);
    const double dt = 1.0 / rate;
    const float gain = s.volume * hit.velocity;
    // Hits fade linearly to zero so they never end in a step: over their last fifth when they ring
    // out, over the choke fade when the next hit cuts them short.
    const double fadeFrom =
        choked ? static_cast<double>(hit.end - hit.start) : 0.8 * static_cast<double>(length);

    OnePoleHighPass hp1, hp2;
    StateVariableFilter band;
    double phase = 0.0;
    double partialPhase[6] = {0, 0, 0, 0, 0, 0};
    switch (hit.kind) {
        case InstrumentKind::Snare:
            hp1.Set(1200.0, rate);
            break;
        case InstrumentKind::Hat:
            hp1.Set(6500.0, rate);
            hp2.Set(6500.0, rate);
            break;
        case InstrumentKind::Clap:
            band.Set(1200.0 * s.tone, 0.45, rate);
            hp1.Set(500.0, rate);
            break;
        default:
            break;
    }

    for (int64_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) * dt;
        double x = 0.0;
        switch (hit.kind) {
            case InstrumentKind::Kick: {
                const double f = s.pitch + (s.punch - s.pitch) * std::exp(-t / kKickSweep);
                x = std::sin(kTwoPi * phase) * std::exp(-t / s.decay);
                phase += f * dt;
                if (phase >= 1.0) phase -= 1.0;
                x += s.click * noise.Next() * std::exp(-t / 0.0015);
                // A 0.2 ms ramp at the very start keeps the click from being a bare step.
                x *= std::min(1.0, t / 0.0002 + 0.2);
                break;
            }
            case InstrumentKind::Snare: {
                const double body =
                    std::sin(kTwoPi * s.pitch * t) + 0.5 * std::sin(kTwoPi * s.pitch * 1.48 * t);
                const double snares = hp1.Process(noise.Next());
                x = (1.0 - s.noise) * 0.8 * body * std::exp(-t / kSnareBody) +
                    s.noise * 1.6 * snares * std::exp(-t / s.decay);
                break;
            }
            case InstrumentKind::Hat: {
                double metal = 0.0;
                for (int p = 0; p < 6; ++p) {
                    metal += partialPhase[p] < 0.5 ? 1.0 : -1.0;
                    partialPhase[p] += kHatPartials[p] * s.tone * dt;
                    if (partialPhase[p] >= 1.0) partialPhase[p] -= 1.0;
                }
                const double raw = s.metal * metal / 6.0 + (1.0 - s.metal) * noise.Next();
                x = 8.0 * hp2.Process(hp1.Process(static_cast<float>(raw))) * std::exp(-t / s.decay);
                break;
            }
            case InstrumentKind::Clap: {
                // Two short bursts, then a third that rings out as the tail.
                double env;
                if (t < 2 * kClapBurst) {
                    env = std::exp(-std::fmod(t, kClapBurst) / 0.0025) *
                          (1.0 - 0.15 * std::floor(t / kClapBurst));
                } else {
                    env = 0.85 * std::exp(-(t - 2 * kClapBurst) / s.decay);
                }
                x = 4.0 * hp1.Process(band.BandPass(noise.Next())) * env;
                break;
            }
            default:
                break;
        }
        float y = Saturate(static_cast<float>(x), s.drive) * gain;
        if (i > fadeFrom) y *= static_cast<float>((length - i) / (length - fadeFrom));
        const size_t at = static_cast<size_t>(hit.start + i);
        out.left[at] += y;
        out.right[at] += y;
    }
}

}  // namespace sb::compose
