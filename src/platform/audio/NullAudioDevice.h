// The headless audio device: no sound card, no thread. Each Pump advances the mixer by exactly the
// frame's time, so the music clock follows the virtual clock frame for frame.
#pragma once
#include "platform/audio/IAudioDevice.h"

namespace sb {

class NullAudioDevice final : public IAudioDevice {
public:
    ~NullAudioDevice() override { Close(); }

    bool Open(AudioMixer& mixer) override;
    void Close() override { mixer_ = nullptr; }
    bool IsOpen() const override { return mixer_ != nullptr; }
    void Pump(double seconds) override;
    // The frame's time is rendered at its end, so a reading at its start is one frame behind.
    double CursorLeadSeconds(int64_t, double frameSeconds) const override { return -frameSeconds; }

private:
    AudioMixer* mixer_ = nullptr;  // the open stream's mixer (see IAudioDevice for its lifetime)
};

}  // namespace sb
