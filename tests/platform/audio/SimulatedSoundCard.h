// A sound card on the test's virtual time: its own crystal runs `drift` fast or slow against the frame
// clock; it keeps two blocks queued ahead of the speaker and pulls a block from the mixer each time one
// has played, a little late (the audio thread's wake-up, on a quiet or a loaded machine), so the mixer's
// cursor moves in callback-sized steps the way a real stream moves it. Each hand-over is stamped on a
// PlaybackTimeline with the frame clock, as the desktop device stamps it with the system clock. It can stall
// (stop pulling and playing without a word) and be unplugged (the stream is gone: the mixer is moved on with
// the time, the way the desktop device does it) and plugged in again. HeardCursor is the truth the tests
// compare the run's clock with.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/audio/PlaybackTimeline.h"
#include "platform/core/Clock.h"

namespace sb::test {

// How late an audio thread wakes for a block, in seconds. Quiet: within a millisecond. Loaded: most
// wake-ups within half a millisecond, one in ten up to 3 ms and one in fifty up to 7.7 ms (SDL's
// "dummy" driver on a loaded machine: 91 % within half a millisecond of its 10 ms sleep, the latest
// 7.7 ms late).
class WakeupDelays {
public:
    explicit WakeupDelays(bool loaded, uint32_t seed = 7) : loaded_(loaded), random_(seed) {}
    double Next() {
        if (!loaded_) return Uniform(0, 0.001);
        const double p = Uniform(0, 1);
        if (p < 0.02) return Uniform(0.003, 0.0077);
        if (p < 0.12) return Uniform(0.0005, 0.003);
        return Uniform(0, 0.0005);
    }

private:
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
    bool loaded_;
    std::mt19937 random_;
};

class SimulatedSoundCard final : public IAudioDevice {
public:
    SimulatedSoundCard(const VirtualClock& clock, double drift, int blockFrames, uint32_t seed = 7,
                       bool loadedMachine = false)
        : clock_(clock),
          drift_(drift),
          block_(blockFrames),
          timeline_(AudioMixer::kDefaultSampleRate, blockFrames, 2 * int64_t{blockFrames}),
          wakeups_(loadedMachine, seed),
          block_buffer_(2 * static_cast<size_t>(blockFrames)) {}

    bool Open(AudioMixer& mixer) override {
        mixer_ = &mixer;
        rate_ = mixer.SampleRate();
        Start(clock_.Now());
        return true;
    }
    void Close() override { mixer_ = nullptr; }
    bool IsOpen() const override { return mixer_ != nullptr; }
    void Pump(double seconds) override {
        if (!mixer_) return;
        (void)seconds;
        if (unplugged_) {
            const double advance = timeline_.CatchUpSeconds(mixer_->CursorFrames(), clock_.Now());
            if (advance > 0) mixer_->Advance(advance);
        }
        mixer_->Collect();
    }
    double CursorLeadSeconds(int64_t cursor, double frameSeconds) const override {
        (void)frameSeconds;
        return timeline_.LeadSeconds(cursor, clock_.Now());
    }
    double BlockSeconds() const override { return static_cast<double>(block_) / rate_; }

    // Plays and pulls up to `now` (seconds of the frame clock).
    void RunUntil(double now) {
        if (!mixer_ || unplugged_) return;
        while (true) {
            // The next block is due when the speaker has played all but one queued block.
            const double due = FrameTimeAt(static_cast<double>(pulledFrames_ - block_) / rate_);
            if (std::isnan(late_)) late_ = wakeups_.Next();
            if (due + late_ > now) break;
            Pull(due + late_);
            late_ = std::nan("");
        }
    }

    // The mixer frame the listener hears at `now`.
    double HeardCursor(double now) const {
        return static_cast<double>(startCursor_) + SpeakerSeconds(now) * rate_;
    }

    void StallBetween(double from, double to) {
        stallStart_ = from;
        stallEnd_ = to;
    }
    void Unplug() {
        stallStart_ = stallEnd_ = 1e300;
        unplugged_ = true;
        timeline_.Lost(clock_.Now());
    }
    void PlugIn() {
        unplugged_ = false;
        Start(clock_.Now());
    }

private:
    // Seconds of sound the speaker has played by frame-clock time `now` (standing still in a stall).
    double SpeakerSeconds(double now) const {
        const double stood = std::clamp(now, stallStart_, stallEnd_) - stallStart_;
        return std::max(0.0, now - playedBase_ - stood) * (1 + drift_);
    }
    // The frame-clock time at which the speaker has played `speakerSeconds`.
    double FrameTimeAt(double speakerSeconds) const {
        double t = playedBase_ + speakerSeconds / (1 + drift_);
        if (t >= stallStart_) t += stallEnd_ - stallStart_;
        return t;
    }

    void Start(double now) {
        startCursor_ = mixer_->CursorFrames();
        pulledFrames_ = 0;
        playedBase_ = now;
        timeline_.Started(startCursor_, now);
        Pull(now);  // the stream fills its queue at once
        Pull(now);
    }
    void Pull(double at) {
        mixer_->Render(block_buffer_.data(), block_);
        pulledFrames_ += block_;
        timeline_.Pulled(mixer_->CursorFrames(), at);
    }

    const VirtualClock& clock_;
    double drift_;
    int block_;
    int rate_ = AudioMixer::kDefaultSampleRate;
    AudioMixer* mixer_ = nullptr;
    PlaybackTimeline timeline_;
    WakeupDelays wakeups_;
    double late_ = std::nan("");  // the wake-up for the next block, once drawn
    std::vector<float> block_buffer_;
    int64_t startCursor_ = 0;   // the cursor when the stream started
    int64_t pulledFrames_ = 0;  // pulled since then
    double playedBase_ = 0;     // frame-clock time the speaker started (moved on by stalls)
    double stallStart_ = 1e300, stallEnd_ = 1e300;
    bool unplugged_ = false;
};

}  // namespace sb::test
