// Sound in the browser: an OpenAL source (emscripten's OpenAL plays through Web Audio) fed from the
// mixer in a short queue of buffers. The page has no audio thread, so the mixer renders on the main
// thread in Pump: every finished buffer is refilled and queued again, keeping kBuffers x kBufferFrames
// frames (about 85 ms at 48 kHz) of sound ahead. The mixer's cursor stays the music clock, as on the desktop.
// Browsers keep the audio context suspended until the page is touched; emscripten's OpenAL resumes it on that
// first tap. SetPaused stops the output while the tab is hidden.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace sb {

class WebAudioDevice final : public IAudioDevice {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferFrames = 1024;

    WebAudioDevice() = default;
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    bool Open(AudioMixer& mixer) override;
    void Close() override;
    bool IsOpen() const override { return mixer_ != nullptr; }
    void Pump(double seconds) override;

    void SetPaused(bool paused);

private:
    void Fill(uint32_t buffer);

    AudioMixer* mixer_ = nullptr;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    uint32_t source_ = 0;
    std::array<uint32_t, kBuffers> buffers_{};
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
    bool paused_ = false;
};

}  // namespace sb
