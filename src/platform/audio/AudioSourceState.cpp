/*
 * Keeps a source's settings and the id of its current voice, and turns transport calls into mixer
 * calls. A voice can end by itself, so no playing flag is kept: each decision asks the mixer about
 * voice_. While no voice plays or is paused, pendingTime_ holds the position instead. Setters
 * store the value for the next voice and also pass it to the current one.
 */
#include "platform/audio/AudioSourceState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// Brings a setting into [low, high]; reports a bad value. Returns false for a value that cannot be
// used at all (not finite).
bool CheckRange(const char* what, float& value, float low, float high) {
    // Tested first because NaN compares false against both bounds and would pass as in range.
    if (!std::isfinite(value)) {
        Log::Warning(std::string("AudioSource: ignoring a non-finite ") + what);
        return false;
    }
    if (value < low || value > high) {
        Log::Warning(std::string("AudioSource: ") + what + " " + std::to_string(value) + " is outside [" +
                     std::to_string(low) + ", " + std::to_string(high) + "]; clamped");
        // Changes the caller's variable: a volume of 1.5 becomes 1 and the call still returns
        // true.
        value = std::clamp(value, low, high);
    }
    return true;
}

}  // namespace

// The char is never read; its lifetime is what counts, since Start hands it to the mixer as the
// voice's owner.
AudioSourceState::AudioSourceState() : alive_(std::make_shared<char>(0)) {}

void AudioSourceState::SetClip(AudioMixer& mixer, std::shared_ptr<AudioClip> clip) {
    Stop(mixer);
    clip_ = std::move(clip);
}

void AudioSourceState::Start(AudioMixer& mixer, double seconds) {
    // Comes before voice_ is overwritten, after which this source could no longer reach the old
    // voice.
    mixer.Stop(voice_);
    voice_ = mixer.Start(clip_, seconds, settings_, alive_);
}

void AudioSourceState::Play(AudioMixer& mixer) {
    if (!clip_) {
        Log::Warning("AudioSource: Play with no clip");
        return;
    }
    if (mixer.IsPaused(voice_)) {
        mixer.Resume(voice_);
    } else if (mixer.IsPlaying(voice_)) {
        mixer.SetPosition(voice_, 0);
    } else {
        // After SetTime(12) on a stopped source, the voice starts at 12 s; another Play during it
        // moves it to 0.
        Start(mixer, pendingTime_);
    }
    // Cleared on every branch, so Time reads 0 once the voice ends by itself.
    pendingTime_ = 0;
}

void AudioSourceState::Pause(AudioMixer& mixer) {
    mixer.Pause(voice_);
}

void AudioSourceState::Stop(AudioMixer& mixer) {
    mixer.Stop(voice_);
    voice_ = {};
    pendingTime_ = 0;
}

bool AudioSourceState::IsPlaying(const AudioMixer& mixer) const {
    return mixer.IsPlaying(voice_);
}
bool AudioSourceState::IsPaused(const AudioMixer& mixer) const {
    return mixer.IsPaused(voice_);
}

double AudioSourceState::Time(const AudioMixer& mixer) const {
    // If the voice ends between check and read, Position gives 0, the same as pendingTime_ holds
    // during a voice.
    if (mixer.IsPlaying(voice_) || mixer.IsPaused(voice_)) return mixer.Position(voice_);
    return pendingTime_;
}

void AudioSourceState::SetTime(AudioMixer& mixer, double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource: ignoring a non-finite play position");
        return;
    }
    const double length = ClipLength();
    // Without a clip the length is 0, so 3 s is clamped to 0.
    if (seconds < 0 || seconds > length) {
        Log::Warning("AudioSource: play position " + std::to_string(seconds) +
                     " s is outside the clip (0 to " + std::to_string(length) + " s); clamped");
        seconds = std::clamp(seconds, 0.0, length);
    }
    if (mixer.IsPlaying(voice_) || mixer.IsPaused(voice_)) {
        mixer.SetPosition(voice_, seconds);
    } else {
        pendingTime_ = seconds;
    }
}

void AudioSourceState::SetVolume(AudioMixer& mixer, float volume) {
    if (!CheckRange("volume", volume, 0, 1)) return;
    settings_.volume = volume;
    mixer.SetVolume(voice_, volume);
}

void AudioSourceState::SetPitch(AudioMixer& mixer, float pitch) {
    if (!CheckRange("pitch", pitch, 0, AudioMixer::kMaxPitch)) return;
    settings_.pitch = pitch;
    mixer.SetPitch(voice_, pitch);
}

void AudioSourceState::SetLoop(AudioMixer& mixer, bool loop) {
    settings_.loop = loop;
    mixer.SetLoop(voice_, loop);
}

void AudioSourceState::SetBus(AudioMixer* mixer, AudioBus bus) {
    settings_.bus = bus;
    if (mixer) mixer->SetBus(voice_, bus);
}

double AudioSourceState::ClipLength() const {
    return clip_ ? clip_->LengthSeconds() : 0.0;
}

}  // namespace sb
