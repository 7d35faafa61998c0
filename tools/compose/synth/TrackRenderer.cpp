/*
 * Turns a track description into stereo samples. RenderTrack works through the instruments one at
 * a time in a single reused stem: Arrange gives the events, BeatGrid turns their steps into sample
 * positions, the voices fill the stem, and the effects shape it before it joins the mix and, for
 * instruments with reverb, a shared send. The reverb then runs once over that send, after the last
 * instrument. MasterMix comes last, as it must measure the finished sum, and calls LimitPeaks on
 * every trial gain.
 */
#include "compose/synth/TrackRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "compose/synth/Arrangement.h"
#include "compose/synth/DrumVoice.h"
#include "compose/synth/Dsp.h"
#include "compose/synth/Effects.h"
#include "compose/synth/MixMeter.h"
#include "compose/synth/TonalVoice.h"

namespace sb::compose {
namespace {

constexpr double kEndFadeSeconds = 0.3;
constexpr double kLookAheadSeconds = 0.005;
// Time constant of the limiter's recovery, not its full length: after this time about 63% of the
// gap to a steady target is closed.
constexpr double kReleaseSeconds = 0.08;
constexpr int kLoudnessPasses = 4;  // gain corrections after limiting; each is measured again

// Names are compared exactly, and a name in `only` that matches no instrument has no effect and
// raises no error.
bool Sounds(const RenderOptions& options, const std::string& name) {
    return options.only.empty() ||
           std::find(options.only.begin(), options.only.end(), name) != options.only.end();
}

}  // namespace

// Counts up to the sample where the step after the last one would start, then adds the tail: 1.5 s
// at 44100 Hz adds 66150 frames.
int64_t TrackFrames(const TrackDescription& track, int rate) {
    const BeatGrid grid(track.bpm, rate);
    return grid.StepSample(track.TotalSteps()) + std::llround(track.tail * rate);
}

// The length comes from the track, not from what sounds, so stems rendered separately through
// `only` line up sample for sample and can be compared or summed.
RenderedTrack RenderTrack(const TrackDescription& track, const RenderOptions& options) {
    const int rate = options.sampleRate;
    const BeatGrid grid(track.bpm, rate);
    const int64_t frames = TrackFrames(track, rate);
    RenderedTrack result;
    result.audio.Resize(frames);
    StereoBuffer stem(frames);
    StereoBuffer reverbSend(frames);

    // Kick starts drive the ducking of the other instruments, whether or not the kick is heard.
    std::vector<int64_t> kickStarts;
    for (const Instrument& instrument : track.instruments) {
        if (instrument.kind != InstrumentKind::Kick) continue;
        for (const ScheduledEvent& e : Arrange(track, instrument.name))
            kickStarts.push_back(grid.StepSample(e.step));
    }
    // With more than one kick instrument the starts are appended list after list, so the times can
    // be out of order until sorted.
    std::sort(kickStarts.begin(), kickStarts.end());

    // Seeds depend on the track name, the instrument name and the event's place in its own list.
    // Rendering one instrument alone therefore gives its events the same seeds as in the full mix,
    // while renaming the track or instrument changes them.
    const uint32_t trackSeed = HashName(track.name.c_str());
    bool anyReverb = false;
    for (const Instrument& instrument : track.instruments) {
        if (!Sounds(options, instrument.name)) continue;
        const InstrumentSettings& s = instrument.settings;
        const uint32_t seed = HashName(instrument.name.c_str(), trackSeed);
        const std::vector<ScheduledEvent> events = Arrange(track, instrument.name);
        // The buffer still holds the previous instrument, which would otherwise be mixed in a
        // second time.
        stem.Silence();
        uint32_t index = 0;
        for (size_t k = 0; k < events.size(); ++k) {
            const ScheduledEvent& e = events[k];
            const int64_t start = grid.StepSample(e.step);
            // The unsigned arithmetic wraps by design, and since the multiplier is odd, no two
            // events of an instrument share a seed. The index starts at 1, so the first event
            // already differs from the bare instrument seed.
            const uint32_t eventSeed = seed + 0x9E3779B9u * ++index;
            if (IsDrum(instrument.kind)) {
                // Tells the voice where this instrument's following hit starts; the last hit gets
                // INT64_MAX, meaning none follows.
                const int64_t next = k + 1 < events.size() ? grid.StepSample(events[k + 1].step) : INT64_MAX;
                RenderDrumHit({instrument.kind, e.velocity, start, eventSeed, next}, s, rate, stem);
            } else {
                const int64_t span = grid.StepSpan(e.step, e.lengthSteps);
                // The gate setting scales the written length: a span of 10000 samples at 0.5 is
                // held for 5000. The floor of 1 keeps a very short note from having no length at
                // all.
                const int64_t gate = std::max<int64_t>(1, std::llround(static_cast<double>(span) * s.gate));
                RenderTonalNote({e.notes, e.velocity, start, gate, eventSeed}, s, rate, stem);
            }
            result.onsets.push_back({instrument.name, instrument.kind, e.step, start});
        }
        // The echo comes before the ducking, so the repeats are ducked by the kick along with the
        // notes. A kick is left out of the ducking because it would lower itself.
        if (s.delaySteps > 0) ApplyEcho(stem, grid.StepSample(s.delaySteps), s.delayFeedback, s.delayMix);
        if (instrument.kind != InstrumentKind::Kick) ApplyDuck(stem, kickStarts, s.duck, rate);
        float left = 1.0f, right = 1.0f;
        PanGains(s.pan, left, right);
        result.audio.Mix(stem, left, right);
        if (s.reverb > 0.0f) {
            // The send is taken after echo, ducking and panning, so the reverb is fed the
            // instrument as it sits in the mix, scaled by its own amount.
            reverbSend.Mix(stem, left * s.reverb, right * s.reverb);
            anyReverb = true;
        }
    }
    if (anyReverb) {
        Reverb reverb(track.reverbSize, track.reverbDamp, rate);
        reverb.Process(reverbSend, result.audio);
    }
    if (options.master) MasterMix(result.audio, rate);
    return result;
}

// Works in three passes: the gain each sample needs, the least of those over the window ahead
// (scanned backwards), then a forward pass that averages this into a ramp and applies it with a
// slow recovery.
void LimitPeaks(StereoBuffer& mix, float ceiling, int rate) {
    const size_t n = mix.left.size();
    // The code below reads hold[0], so an empty buffer has to leave here.
    if (n == 0) return;
    // At 44100 Hz this is 221 samples (220.5 rounded up). The floor of 1 keeps the division by
    // `ahead` valid at very low rates.
    const size_t ahead = std::max<size_t>(1, static_cast<size_t>(std::lround(kLookAheadSeconds * rate)));
    // The gain each sample needs on its own.
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i]));
        // Taken from the louder channel and applied to both, which keeps the stereo image in
        // place. With a ceiling of 0.8, a peak of 1.6 needs 0.5.
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // hold[i]: the least gain needed over the next `ahead` samples; its running mean over the last
    // `ahead` samples is a ramp that is at most need[j] at every sample j (every term of the mean at
    // j holds j in its window).
    std::vector<float> hold(n);
    // Indices of candidate minima; from front to back the needed gain rises and the index falls. A
    // new sample drops those at the back that need no less gain, since it stays in the window
    // longer than they do. The front is thus the window's minimum, and as each index enters and
    // leaves once, the scan takes linear time.
    std::deque<size_t> minima;
    for (size_t i = n; i-- > 0;) {
        while (!minima.empty() && need[minima.back()] >= need[i])
            minima.pop_back();
        minima.push_back(i);
        while (minima.front() >= i + ahead)
            minima.pop_front();
        hold[i] = need[minima.front()];
    }
    // The share of the remaining gap closed per sample, about 1/3528 at 44100 Hz.
    const double recover = 1.0 - std::exp(-1.0 / (kReleaseSeconds * rate));
    // Before the first sample the window holds the first sample's gain, so a peak at the very start
    // is met by a ramp that is already down.
    double sum = static_cast<double>(ahead) * hold[0];
    double gain = hold[0];
    for (size_t i = 0; i < n; ++i) {
        // Slides the mean by one sample. With ahead = 2 and needs 1, 1, 1, 0.5, 1, hold is 1, 1,
        // 0.5, 0.5, 1 and the ramp 1, 1, 0.75, 0.5, 0.75: it reaches 0.5 exactly on the peak.
        sum += hold[i] - (i >= ahead ? hold[i - ahead] : hold[0]);
        const double ramp = std::min(1.0, sum / static_cast<double>(ahead));
        // A falling ramp is followed at once, or the peak would arrive before the gain is down; a
        // rising one is only approached, so the gain never gets above the ramp.
        gain = ramp <= gain ? ramp : gain + (ramp - gain) * recover;
        // The running sum's rounding must never let a peak through.
        const float g = std::min(static_cast<float>(gain), need[i]);
        mix.left[i] = std::clamp(mix.left[i] * g, -ceiling, ceiling);
        mix.right[i] = std::clamp(mix.right[i] * g, -ceiling, ceiling);
    }
}

// Limiting lowers the loudness by an amount that can't be known beforehand, so the gain is found
// by trial. If the raw mix measures -20, the first pass applies +4 dB; if the limited result then
// measures -16.5, the next pass uses +4.5 dB.
void MasterMix(StereoBuffer& mix, int rate, double ceilingDb) {
    const double raw = IntegratedLoudness(mix, rate);
    if (raw <= -70.0) return;  // silence stays silence
    const float ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
    double gainDb = kTargetLufs - raw;
    StereoBuffer out;
    for (int pass = 0; pass < kLoudnessPasses; ++pass) {
        // Each pass starts again from the raw mix, so limiting is never stacked on an already
        // limited signal.
        out = mix;
        const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
        for (std::vector<float>* channel : {&out.left, &out.right})
            for (float& x : *channel)
                x *= gain;
        LimitPeaks(out, ceiling, rate);
        const double error = kTargetLufs - IntegratedLoudness(out, rate);
        // Close enough at 0.05 dB. If no pass gets there, the last one's result is used as it is.
        if (std::fabs(error) < 0.05) break;
        gainDb += error;
    }
    const int64_t n = out.Frames();
    // A mix shorter than the fade is faded over its whole length. The fade follows the limiter and
    // only lowers samples, so the ceiling still holds.
    const int64_t fade = std::min<int64_t>(n, static_cast<int64_t>(kEndFadeSeconds * rate));
    for (int64_t i = n - fade; i < n; ++i) {
        // Reaches exactly zero on the last frame: a fade of 4 frames gives 0.75, 0.5, 0.25, 0.
        const float g = static_cast<float>(n - 1 - i) / static_cast<float>(fade);
        out.left[static_cast<size_t>(i)] *= g;
        out.right[static_cast<size_t>(i)] *= g;
    }
    mix = std::move(out);
}

}  // namespace sb::compose
