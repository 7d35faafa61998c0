// What one audio source is: its clip, volume, pitch and loop settings, and the voice it plays on the
// mixer. Transport follows what the game expects from a source:
//   - Play on a stopped source starts at the position set while stopped (0 unless set), on a paused
//     one resumes where it was (or where it was moved to while paused), and on a playing one restarts
//     from 0 (a one-shot sound played again starts over).
//   - Pause freezes the position; Stop ends the voice and the position reads 0 again.
//   - A voice stops by itself at the clip end unless looping, and when the clip's sample data is
//     unloaded; the source then reads as stopped with position 0.
//   - Setting the position while playing or paused takes effect at once.
// The position is read from the mixer's clock, never counted here. The mixer is passed to each call
// rather than kept: the engine component fetches it from its world. Dropping a playing source ends its
// voice at the mixer's next Collect.
#pragma once
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace sb {

class AudioClip;

class AudioSourceState {
public:
    AudioSourceState();
    AudioSourceState(const AudioSourceState&) = delete;
    AudioSourceState& operator=(const AudioSourceState&) = delete;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Stops what was playing and takes the new clip (may be empty) at position 0.
    void SetClip(AudioMixer& mixer, std::shared_ptr<AudioClip> clip);

    void Play(AudioMixer& mixer);
    void Pause(AudioMixer& mixer);
    void Stop(AudioMixer& mixer);

    bool IsPlaying(const AudioMixer& mixer) const;
    bool IsPaused(const AudioMixer& mixer) const;

    // Play position in seconds.
    double Time(const AudioMixer& mixer) const;
    // Clamped to [0, clip length]; a negative, not-finite or too-large value is reported as a warning.
    void SetTime(AudioMixer& mixer, double seconds);

    float Volume() const { return settings_.volume; }
    // 0..1; an out-of-range value is clamped with a warning, a not-finite one ignored.
    void SetVolume(AudioMixer& mixer, float volume);
    float Pitch() const { return settings_.pitch; }
    // 0..AudioMixer::kMaxPitch; same handling of bad values as the volume.
    void SetPitch(AudioMixer& mixer, float pitch);
    bool Loop() const { return settings_.loop; }
    void SetLoop(AudioMixer& mixer, bool loop);
    AudioBus Bus() const { return settings_.bus; }
    // The bus the source plays on, kept for its next voice; moves the playing voice too (when a mixer
    // is given).
    void SetBus(AudioMixer* mixer, AudioBus bus);

    // Length of the clip in seconds (0 without a clip); known while its data is unloaded.
    double ClipLength() const;

    // The voice this source plays on (invalid while stopped), for clocks that follow it.
    AudioMixer::VoiceId Voice() const { return voice_; }

private:
    void Start(AudioMixer& mixer, double seconds);

    std::shared_ptr<AudioClip> clip_;
    AudioMixer::VoiceSettings settings_;
    AudioMixer::VoiceId voice_;
    double pendingTime_ = 0;             // start position for the next Play from stopped
    std::shared_ptr<const void> alive_;  // the mixer ends the voice once this is gone
};

}  // namespace sb
