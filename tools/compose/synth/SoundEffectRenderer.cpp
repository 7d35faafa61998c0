/*
 * Adds the layers into one zeroed buffer, scales the mix to the wanted loudness, limits its peaks
 * and fades its end. The gain comes before the limiter because it moves the peaks, and the fade
 * comes last so that the final frame is zero whatever the earlier steps did. Seeds come from the
 * effect's name and the layer order, so renaming an effect or reordering its layers changes them.
 */
#include "compose/synth/SoundEffectRenderer.h"

#include <algorithm>
#include <cmath>

#include "compose/synth/Dsp.h"
#include "compose/synth/MixMeter.h"
#include "compose/synth/Notes.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {

constexpr double kEffectCeilingDb = -1.5;
constexpr double kMaxEffectPeakDb = -1.2;

void RenderLayer(const SoundLayer& layer, uint32_t seed, int rate, StereoBuffer& out) {
    const int64_t first = std::llround(layer.start * rate);
    // Start and length are rounded separately and can overrun the buffer: 10.5 + 10.5 frames
    // become 11 + 11 in a buffer of 21, so the length is cut to 10.
    const int64_t frames = std::min<int64_t>(std::llround(layer.length * rate), out.Frames() - first);
    if (frames <= 0) return;
    const size_t noteCount = std::max<size_t>(1, layer.notes.size());
    const int64_t noteFrames =
        layer.notes.empty() ? frames : std::max<int64_t>(1, std::llround(layer.noteLength * rate));
    Oscillator osc(layer.wave, 0.0, layer.pulseWidth, seed);
    StateVariableFilter filter;
    filter.Set(layer.cutoff, 0.1, rate);
    const bool filtered = layer.cutoff < 19000.0;
    float left = 1.0f, right = 1.0f;
    PanGains(layer.pan, left, right);
    const double releaseFrames = layer.release * rate;
    for (int64_t i = 0; i < frames; ++i) {
        // The last note holds to the end of the layer: with 3 notes of 100 frames in 500, frame
        // 450 gives index 4, clamped to 2.
        const size_t note = std::min<size_t>(static_cast<size_t>(i / noteFrames), noteCount - 1);
        const int64_t noteStart = static_cast<int64_t>(note) * noteFrames;
        const int64_t noteEnd = note + 1 == noteCount ? frames : noteStart + noteFrames;
        const double t = static_cast<double>(i - noteStart) / rate;
        double frequency;
        if (!layer.notes.empty()) {
            frequency = NoteFrequency(layer.notes[note]);
        } else if (layer.sweepTo > 0.0) {
            // Equal times give equal frequency ratios: a sweep from 200 to 800 Hz passes 400
            // halfway.
            frequency =
                layer.frequency * std::pow(layer.sweepTo / layer.frequency, static_cast<double>(i) / frames);
        } else {
            frequency = layer.frequency;
        }
        double env = t < layer.attack ? t / layer.attack : std::exp(-(t - layer.attack) / layer.decay);
        const double untilEnd = static_cast<double>(noteEnd - i);
        // If the release is longer than the note, the ramp starts partway: 100 frames of note
        // against 200 of release begin at 0.5.
        if (untilEnd < releaseFrames) env *= untilEnd / releaseFrames;
        float x = osc.Next(frequency, rate);
        if (filtered) x = filter.LowPass(x);
        const float y = x * static_cast<float>(env) * layer.volume;
        out.left[static_cast<size_t>(first + i)] += y * left;
        out.right[static_cast<size_t>(first + i)] += y * right;
    }
}

}  // namespace

StereoBuffer RenderSoundEffect(const SoundEffect& effect, int rate) {
    StereoBuffer out(std::max<int64_t>(1, std::llround(effect.duration * rate)));
    uint32_t seed = HashName(effect.name.c_str());
    for (const SoundLayer& layer : effect.layers)
        RenderLayer(layer, seed++, rate, out);
    const double raw = MaxMomentaryLoudness(out, rate);
    // A nearly silent mix is neither scaled nor limited, since raising -100 to -20 would multiply
    // it by 10000.
    if (raw > -70.0) {
        const float gain = static_cast<float>(std::pow(10.0, (effect.loudness - raw) / 20.0));
        for (std::vector<float>* channel : {&out.left, &out.right})
            for (float& x : *channel)
                x *= gain;
        // Peaks between samples are measured, and the ceiling lowered by what they add.
        double ceiling = kEffectCeilingDb;
        // Each attempt limits a fresh copy of the scaled mix, so limiting does not pile up; the
        // third result is kept whatever its peak.
        for (int attempt = 0; attempt < 3; ++attempt) {
            StereoBuffer limited = out;
            LimitPeaks(limited, static_cast<float>(std::pow(10.0, ceiling / 20.0)), rate);
            const double peak = MeasureLoudness(limited, rate).truePeakDb;
            if (peak <= kMaxEffectPeakDb || attempt == 2) {
                out = std::move(limited);
                break;
            }
            // A peak of -0.9 is 0.3 over, plus a 0.1 margin, so the ceiling drops from -1.5 to
            // -1.9.
            ceiling -= peak - kMaxEffectPeakDb + 0.1;
        }
    }
    const int64_t fade = std::min<int64_t>(out.Frames(), rate / 200);  // 5 ms
    for (int64_t i = out.Frames() - fade; i < out.Frames(); ++i) {
        const float g = static_cast<float>(out.Frames() - 1 - i) / static_cast<float>(fade);
        out.left[static_cast<size_t>(i)] *= g;
        out.right[static_cast<size_t>(i)] *= g;
    }
    return out;
}

}  // namespace sb::compose
