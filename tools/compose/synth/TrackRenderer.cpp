#include "compose/synth/TrackRenderer.h"

#include <algorithm>
#include <cmath>

#include "compose/synth/Arrangement.h"
#include "compose/synth/DrumVoice.h"
#include "compose/synth/Dsp.h"
#include "compose/synth/Effects.h"
#include "compose/synth/TonalVoice.h"

namespace sb::compose {
namespace {

constexpr double kEndFadeSeconds = 0.3;
constexpr float kLimiterDrive = 1.4f;

bool Sounds(const RenderOptions& options, const std::string& name) {
    return options.only.empty() ||
           std::find(options.only.begin(), options.only.end(), name) != options.only.end();
}

// The raw mix is first scaled so its loudest peak drives the soft limiter by kLimiterDrive times the
// track's master gain; every track then saturates alike however its stems add up, and ends at the
// same peak level.
void Master(const TrackDescription& track, StereoBuffer& mix, int rate) {
    float rawPeak = 0.0f;
    for (size_t i = 0; i < mix.left.size(); ++i)
        rawPeak = std::max({rawPeak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    if (rawPeak <= 0.0f) return;
    const float drive = kLimiterDrive * track.masterGain / rawPeak;
    float peak = 0.0f;
    for (std::vector<float>* channel : {&mix.left, &mix.right}) {
        for (float& x : *channel) {
            x = std::tanh(x * drive);
            peak = std::max(peak, std::fabs(x));
        }
    }
    const int64_t n = mix.Frames();
    const int64_t fade = std::min<int64_t>(n, static_cast<int64_t>(kEndFadeSeconds * rate));
    const float scale = kMasterPeak / peak;
    for (int64_t i = 0; i < n; ++i) {
        float g = scale;
        if (i >= n - fade) g *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
        mix.left[static_cast<size_t>(i)] *= g;
        mix.right[static_cast<size_t>(i)] *= g;
    }
}

}  // namespace

int64_t TrackFrames(const TrackDescription& track, int rate) {
    const BeatGrid grid(track.bpm, rate);
    return grid.StepSample(track.TotalSteps()) + std::llround(track.tail * rate);
}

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
    std::sort(kickStarts.begin(), kickStarts.end());

    const uint32_t trackSeed = HashName(track.name.c_str());
    bool anyReverb = false;
    for (const Instrument& instrument : track.instruments) {
        if (!Sounds(options, instrument.name)) continue;
        const InstrumentSettings& s = instrument.settings;
        const uint32_t seed = HashName(instrument.name.c_str(), trackSeed);
        const std::vector<ScheduledEvent> events = Arrange(track, instrument.name);
        stem.Silence();
        uint32_t index = 0;
        for (size_t k = 0; k < events.size(); ++k) {
            const ScheduledEvent& e = events[k];
            const int64_t start = grid.StepSample(e.step);
            const uint32_t eventSeed = seed + 0x9E3779B9u * ++index;
            if (IsDrum(instrument.kind)) {
                const int64_t next = k + 1 < events.size() ? grid.StepSample(events[k + 1].step) : INT64_MAX;
                RenderDrumHit({instrument.kind, e.velocity, start, eventSeed, next}, s, rate, stem);
            } else {
                const int64_t span = grid.StepSpan(e.step, e.lengthSteps);
                const int64_t gate = std::max<int64_t>(1, std::llround(static_cast<double>(span) * s.gate));
                RenderTonalNote({e.notes, e.velocity, start, gate, eventSeed}, s, rate, stem);
            }
            result.onsets.push_back({instrument.name, instrument.kind, e.step, start});
        }
        if (s.delaySteps > 0) ApplyEcho(stem, grid.StepSample(s.delaySteps), s.delayFeedback, s.delayMix);
        if (instrument.kind != InstrumentKind::Kick) ApplyDuck(stem, kickStarts, s.duck, rate);
        float left = 1.0f, right = 1.0f;
        PanGains(s.pan, left, right);
        result.audio.Mix(stem, left, right);
        if (s.reverb > 0.0f) {
            reverbSend.Mix(stem, left * s.reverb, right * s.reverb);
            anyReverb = true;
        }
    }
    if (anyReverb) {
        Reverb reverb(track.reverbSize, track.reverbDamp, rate);
        reverb.Process(reverbSend, result.audio);
    }
    if (options.master) Master(track, result.audio, rate);
    return result;
}

}  // namespace sb::compose
