// The sound card: an SDL audio stream (stereo 32-bit float at the mixer's rate, a buffer of N frames)
// whose callback, on SDL's audio thread, pulls blocks from AudioMixer::Render. SDL converts when the
// hardware runs at another rate or format. Without a usable device, Open logs one line saying why and
// returns false, and the audio service falls back to a silent device.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/IAudioDevice.h"

namespace sb {

class SdlAudioDevice final : public IAudioDevice {
public:
    // `driver`: an SDL audio driver name, or empty for SDL's own choice.
    explicit SdlAudioDevice(int bufferFrames = 512, std::string driver = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioMixer& mixer) override;
    // Stops the stream; returns once the callback has finished its last block.
    void Close() override;
    bool IsOpen() const override { return device_ != 0; }
    // Collects finished voices (the mixing itself happens on the audio thread).
    void Pump(double seconds) override;

    int BufferFrames() const { return bufferFrames_; }

private:
    static void Pull(void* self, uint8_t* stream, int bytes);

    int bufferFrames_;
    std::string driver_;
    uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when closed
    bool subsystem_ = false;
    AudioMixer* mixer_ = nullptr;  // the open stream's mixer (see IAudioDevice for its lifetime)
};

}  // namespace sb
