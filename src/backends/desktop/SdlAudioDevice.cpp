#include "backends/desktop/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace sb {

SdlAudioDevice::SdlAudioDevice(int bufferFrames, std::string driver)
    : bufferFrames_(bufferFrames < 64 ? 64 : (bufferFrames > 16384 ? 16384 : bufferFrames)),
      driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    if (!driver_.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver_.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice was for this device only
    if (init != 0) {
        Log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    subsystem_ = true;

    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    mixer_ = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always sees
    // the mixer's rate and stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("audio: no sound device could be opened (") + SDL_GetError() +
                     "); the game runs silent");
        mixer_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver()) + " device, " + std::to_string(have.freq) +
              " Hz stereo, " + std::to_string(have.samples) + "-frame buffer");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    mixer_ = nullptr;
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void SdlAudioDevice::Pump(double) {
    if (mixer_) mixer_->Collect();
}

void SdlAudioDevice::Pull(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / int(2 * sizeof(float));
    if (device->mixer_ && frames > 0)
        device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
    else
        std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace sb
