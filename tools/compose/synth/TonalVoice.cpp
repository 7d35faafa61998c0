#include "compose/synth/TonalVoice.h"

#include <algorithm>
#include <cmath>

#include "compose/synth/Dsp.h"
#include "compose/synth/Notes.h"

namespace sb::compose {
namespace {

constexpr int kFilterUpdate = 16;       // samples between filter coefficient updates
constexpr double kVibratoRate = 5.5;    // Hz
constexpr double kVibratoDelay = 0.25;  // seconds before the vibrato is at full depth
constexpr int kMaxOscillators = 64;
constexpr double kScatterAttack = 0.02;  // seconds; softer attacks get scattered start phases
// Highest cutoff a voice's low-pass opens to: above it a synth's harmonics only add fizz, so every
// voice, drive included, is filtered at least this low.
constexpr double kTopCutoff = 12000.0;

struct UnisonOscillator {
    Oscillator osc;
    double ratio;  // detune as a frequency ratio
    float left, right;
};

// Amplitude envelope level at t seconds for a note held `gateSeconds`.
double Envelope(const InstrumentSettings& s, double t, double gateSeconds) {
    auto held = [&](double u) {
        if (u < s.attack) return u / s.attack;
        return s.sustain + (1.0 - s.sustain) * std::exp(-(u - s.attack) / s.decay);
    };
    if (t < gateSeconds) return held(t);
    const double r = t - gateSeconds;
    const double releaseEnd = 5.0 * s.release;
    if (r >= releaseEnd) return 0.0;
    return held(gateSeconds) * std::exp(-r / s.release) * (1.0 - r / releaseEnd);
}

}  // namespace

void RenderTonalNote(const TonalNote& note, const InstrumentSettings& s, int rate, StereoBuffer& out) {
    if (note.notes.empty() || note.start < 0 || note.start >= out.Frames()) return;
    const int64_t releaseSamples = static_cast<int64_t>(std::ceil(5.0 * s.release * rate));
    const int64_t length = std::min(note.gate + releaseSamples, out.Frames() - note.start);
    const double dt = 1.0 / rate;
    const double gateSeconds = static_cast<double>(note.gate) * dt;

    Noise phases(note.seed);
    std::vector<UnisonOscillator> oscillators;
    std::vector<double> baseFrequency;
    const int voices = std::clamp(s.voices, 1, 8);
    for (int midi : note.notes) {
        const double f = NoteFrequency(midi + 12.0 * s.octave);
        for (int v = 0; v < voices && static_cast<int>(oscillators.size()) < kMaxOscillators; ++v) {
            const double spread = voices > 1 ? static_cast<double>(v) / (voices - 1) - 0.5 : 0.0;
            float left = 1.0f, right = 1.0f;
            PanGains(static_cast<float>(2.0 * spread * s.width), left, right);
            // Percussive notes start every oscillator in phase, so the attack is one sharp edge on the
            // grid; slow swells start them scattered, which sounds wider and hides no onset.
            const double phase = voices > 1 && s.attack >= kScatterAttack ? phases.Unit() : 0.0;
            oscillators.push_back({Oscillator(s.wave, phase, s.pulseWidth, phases.NextBits()),
                                   std::pow(2.0, spread * s.detune / 1200.0), left, right});
            baseFrequency.push_back(f);
        }
    }
    std::vector<Oscillator> subs;
    std::vector<double> subFrequency;
    if (s.sub > 0.0f) {
        for (int midi : note.notes) {
            subs.emplace_back(Wave::Sine, 0.0, 0.5f, 1u);
            subFrequency.push_back(NoteFrequency(midi + 12.0 * s.octave - 12.0));
        }
    }
    const float level = static_cast<float>(s.volume * note.velocity /
                                           (static_cast<double>(voices) * std::sqrt(note.notes.size())));
    StateVariableFilter filterLeft, filterRight;
    const float norm = s.drive > 1.0f ? static_cast<float>(1.0 / std::tanh(s.drive)) : 1.0f;

    for (int64_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) * dt;
        if (i % kFilterUpdate == 0) {
            const double cutoff = std::min(kTopCutoff, s.cutoff + s.filterEnv * std::exp(-t / s.filterDecay));
            filterLeft.Set(cutoff, s.resonance, rate);
            filterRight.Set(cutoff, s.resonance, rate);
        }
        double bend = 1.0;
        if (s.vibrato > 0.0f) {
            const double depth = s.vibrato * std::min(1.0, t / kVibratoDelay);
            bend = std::pow(2.0, depth * std::sin(kTwoPi * kVibratoRate * t) / 1200.0);
        }
        float left = 0.0f, right = 0.0f;
        for (size_t o = 0; o < oscillators.size(); ++o) {
            UnisonOscillator& u = oscillators[o];
            const float x = u.osc.Next(baseFrequency[o] * u.ratio * bend, rate);
            left += x * u.left;
            right += x * u.right;
        }
        for (size_t k = 0; k < subs.size(); ++k) {
            const float x = subs[k].Next(subFrequency[k] * bend, rate) * s.sub * static_cast<float>(voices);
            left += x;
            right += x;
        }
        const float env = static_cast<float>(Envelope(s, t, gateSeconds)) * level;
        float l, r;
        if (s.drive > 1.0f) {
            // Drive saturates before the low-pass, so the harmonics it adds are filtered like the
            // oscillators' own.
            l = filterLeft.LowPass(std::tanh(s.drive * left * env) * norm);
            r = filterRight.LowPass(std::tanh(s.drive * right * env) * norm);
        } else {
            // The envelope after the filter: a note's attack is as sharp as its envelope.
            l = filterLeft.LowPass(left) * env;
            r = filterRight.LowPass(right) * env;
        }
        const size_t at = static_cast<size_t>(note.start + i);
        out.left[at] += l;
        out.right[at] += r;
    }
}

}  // namespace sb::compose
