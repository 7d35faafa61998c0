/*
 * Plays the mixer's sound through one OpenAL source that cycles a fixed set of buffers. Open fills
 * and queues them all before starting the source; after that Pump has to be called often enough to
 * refill the ones played out. mixer_ doubles as the open flag: it is set only once the device and
 * context exist, and Close, Pump and SetPaused do nothing while it is null.
 */
#include "backends/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

extern "C" {
// emscripten's OpenAL pauses and resumes its Web Audio context with these (ALC_SOFT_pause_device).
void emscripten_alcDevicePauseSOFT(ALCdevice* device);
void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
}

namespace sb {

WebAudioDevice::~WebAudioDevice() {
    Close();
}

bool WebAudioDevice::Open(AudioMixer& mixer) {
    // Opening twice must not leak the first device; on a closed one this does nothing.
    Close();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Error("audio: the browser offers no audio output; the game runs silent");
        return false;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, mixer.SampleRate(), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Error("audio: no Web Audio context; the game runs silent");
        return false;
    }
    device_ = device;
    context_ = context;
    // The page (and its test) can see whether the browser lets the sound play yet.
    EM_ASM({ Module.skybeatAudioContext = AL.currentCtx && AL.currentCtx.audioCtx; });
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_.data());
    // Set before the fills below, which render through it.
    mixer_ = &mixer;
    mix_.assign(size_t(kBufferFrames) * 2, 0.0f);
    pcm_.assign(size_t(kBufferFrames) * 2, 0);
    for (uint32_t b : buffers_)
        Fill(b);
    alSourceQueueBuffers(source_, kBuffers, buffers_.data());
    alSourcePlay(source_);
    return true;
}

void WebAudioDevice::Close() {
    if (!mixer_) return;
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    // The context is detached before it is destroyed, and destroyed before its device is closed,
    // as OpenAL requires.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    mixer_ = nullptr;
    context_ = device_ = nullptr;
    source_ = 0;
}

void WebAudioDevice::Fill(uint32_t buffer) {
    mixer_->Render(mix_.data(), kBufferFrames);
    for (size_t i = 0; i < mix_.size(); ++i) {
        // Samples past full scale are cut, so they cannot overflow 16 bits: 1.5 becomes 1.0 and is
        // stored as 32767, and -1.0 as -32767.
        const float s = std::clamp(mix_[i], -1.0f, 1.0f);
        pcm_[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), ALsizei(pcm_.size() * sizeof(int16_t)),
                 mixer_->SampleRate());
}

void WebAudioDevice::Pump(double) {
    if (!mixer_) return;
    // While paused nothing is rendered, so the mixer does not run ahead of the silent output;
    // Collect below still runs.
    if (!paused_) {
        ALint done = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
        while (done-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            Fill(b);
            alSourceQueueBuffers(source_, 1, &b);
        }
        // A queue that ran dry (a long frame) stops the source; start it again.
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source_);
    }
    mixer_->Collect();
}

void WebAudioDevice::SetPaused(bool paused) {
    if (!mixer_ || paused == paused_) return;
    paused_ = paused;
    if (paused)
        emscripten_alcDevicePauseSOFT(static_cast<ALCdevice*>(device_));
    else
        emscripten_alcDeviceResumeSOFT(static_cast<ALCdevice*>(device_));
}

}  // namespace sb
