/*
 * Passes each request on to the AudioSourceState, together with a mixer looked up afresh from the
 * world's AudioService. Without that service, queries answer false or 0 and setters drop their
 * value, except SetBus, which still stores it. Play alone checks that the component is active and
 * enabled, while disabling and destroying both end in Stop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {

// Only the first failed lookup logs. The flag is mutable because const queries such as Time also
// come through here.
AudioMixer* AudioSource::FindMixer() const {
    if (auto* audio = GetWorld().Service<AudioService>()) return &audio->Mixer();
    if (!warnedNoMixer_) {
        warnedNoMixer_ = true;
        Log::Warning("AudioSource on '" + Owner().Name() + "': the world has no audio service");
    }
    return nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (AudioMixer* mixer = FindMixer()) state_.SetClip(*mixer, std::move(clip));
}

void AudioSource::Play() {
    // OnDisable stops the sound just once, so a voice started afterwards would play on from a
    // disabled source.
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + Owner().Name() + "': cannot play while disabled or inactive");
        return;
    }
    if (AudioMixer* mixer = FindMixer()) state_.Play(*mixer);
}

void AudioSource::Pause() {
    if (AudioMixer* mixer = FindMixer()) state_.Pause(*mixer);
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = FindMixer()) state_.Stop(*mixer);
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = FindMixer();
    return mixer && state_.IsPlaying(*mixer);
}

bool AudioSource::IsPaused() const {
    const AudioMixer* mixer = FindMixer();
    return mixer && state_.IsPaused(*mixer);
}

double AudioSource::Time() const {
    const AudioMixer* mixer = FindMixer();
    return mixer ? state_.Time(*mixer) : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (AudioMixer* mixer = FindMixer()) state_.SetTime(*mixer, seconds);
}

void AudioSource::SetVolume(float volume) {
    if (AudioMixer* mixer = FindMixer()) state_.SetVolume(*mixer, volume);
}

void AudioSource::SetPitch(float pitch) {
    if (AudioMixer* mixer = FindMixer()) state_.SetPitch(*mixer, pitch);
}

void AudioSource::SetLoop(bool loop) {
    if (AudioMixer* mixer = FindMixer()) state_.SetLoop(*mixer, loop);
}

void AudioSource::SetBus(AudioBus bus) {
    // Bypasses FindMixer, whose single warning would otherwise be spent here.
    auto* audio = GetWorld().Service<AudioService>();  // none yet: kept for the first voice, unsaid
    state_.SetBus(audio ? &audio->Mixer() : nullptr, bus);
}

// Stop also clears a pending start position, so a later Play begins at 0.
void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace sb
