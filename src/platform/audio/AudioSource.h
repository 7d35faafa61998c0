// The audio source component: an AudioSourceState on an object, playing through its world's mixer.
// A source plays only while it is enabled on an active object; disabling or destroying it stops its
// sound. Without an AudioService in the world every call is a logged no-op.
#pragma once
#include <memory>
#include <string_view>

#include "platform/audio/AudioSourceState.h"
#include "platform/core/Component.h"

namespace sb {

class AudioClip;

class AudioSource : public Component {
public:
    std::string_view TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<AudioClip>& Clip() const { return state_.Clip(); }
    void SetClip(std::shared_ptr<AudioClip> clip);

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    // Play position in seconds (see AudioSourceState for what it reads in each state).
    double Time() const;
    void SetTime(double seconds);

    float Volume() const { return state_.Volume(); }
    void SetVolume(float volume);
    float Pitch() const { return state_.Pitch(); }
    void SetPitch(float pitch);
    bool Loop() const { return state_.Loop(); }
    void SetLoop(bool loop);
    // Effects unless set: music sources say so, and the player's music volume applies to them.
    AudioBus Bus() const { return state_.Bus(); }
    void SetBus(AudioBus bus);

    double ClipLength() const { return state_.ClipLength(); }
    // The mixer voice playing this source (invalid while stopped).
    AudioMixer::VoiceId Voice() const { return state_.Voice(); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* FindMixer() const;  // this frame's mixer; never kept

    AudioSourceState state_;
    mutable bool warnedNoMixer_ = false;
};

}  // namespace sb
