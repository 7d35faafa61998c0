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
constexpr double kChokeFade = 0.005;  // seconds a hit takes to fall silent once the next one starts
// Noise percussion darkens as it decays, as a struck head or a cymbal does: its low-pass starts
// open and closes toward the body of the sound within a few tens of milliseconds, so the high band
// is gone well before the hit's body has died away.
constexpr double kDarkenHold = 0.0;      // the attack itself stays open
constexpr double kDarkenTime = 0.035;    // time constant of the closing low-pass
constexpr double kSnareOpen = 9000.0;    // snare: low-pass at the hit...
constexpr double kSnareClosed = 5000.0;  // ...and once darkened
constexpr double kClapOpen = 7000.0;
constexpr double kClapClosed = 3000.0;
constexpr double kHatOpen = 16000.0;
constexpr double kHatClosed = 7500.0;
constexpr int kFilterUpdate = 16;  // samples between updates of a closing low-pass

float Saturate(float x, float drive) {
    if (drive <= 1.0f) return x;
    return static_cast<float>(std::tanh(drive * x) / std::tanh(drive));
}

// Cutoff of a closing low-pass at t seconds.
double Darkened(double open, double closed, double t) {
    if (t < kDarkenHold) return open;
    return closed + (open - closed) * std::exp(-(t - kDarkenHold) / kDarkenTime);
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
    // Hits fade to zero so they never end in a step: linearly over their last fifth when they ring
    // out, along a half cosine over the choke fade when the next hit cuts them short.
    const double fadeFrom =
        choked ? static_cast<double>(hit.end - hit.start) : 0.8 * static_cast<double>(length);

    OnePoleHighPass hp1, hp2;
    StateVariableFilter band, darken, darken2;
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
        if (i % kFilterUpdate == 0) {
            switch (hit.kind) {
                case InstrumentKind::Snare:
                    darken.Set(Darkened(kSnareOpen, kSnareClosed, t), 0.0, rate);
                    darken2.Set(Darkened(kSnareOpen, kSnareClosed, t), 0.0, rate);
                    break;
                case InstrumentKind::Clap:
                    darken.Set(Darkened(kClapOpen * s.tone, kClapClosed * s.tone, t), 0.0, rate);
                    break;
                case InstrumentKind::Hat:
                    darken.Set(Darkened(kHatOpen, kHatClosed, t) * std::min(1.0f, s.tone), 0.0, rate);
                    break;
                default:
                    break;
            }
        }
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
                // Two poles more on the snare: its wires keep their 1-5 kHz rattle while everything
                // above falls away.
                const double snares = darken2.LowPass(darken.LowPass(hp1.Process(noise.Next())));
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
                x = 8.0 * darken.LowPass(hp2.Process(hp1.Process(static_cast<float>(raw)))) *
                    std::exp(-t / s.decay);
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
                x = 4.0 * darken.LowPass(hp1.Process(band.BandPass(noise.Next()))) * env;
                break;
            }
            default:
                break;
        }
        float y = Saturate(static_cast<float>(x), s.drive) * gain;
        if (i > fadeFrom) {
            const double left = (length - i) / (length - fadeFrom);  // 1 at the fade's start, 0 at its end
            y *= static_cast<float>(choked ? 0.5 - 0.5 * std::cos(3.14159265358979323846 * left) : left);
        }
        const size_t at = static_cast<size_t>(hit.start + i);
        out.left[at] += y;
        out.right[at] += y;
    }
}

}  // namespace sb::compose
