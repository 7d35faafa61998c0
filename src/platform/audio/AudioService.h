// The world's audio: owns the one mixer and the output device, and moves the music clock once per
// frame (a Late-phase system pumps the device with the frame's unscaled time, so audio ignores the
// time scale). Components reach it through their world (World::Service<AudioService>()).
#pragma once
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/core/World.h"

namespace sb {

class AudioService final : public EngineService {
public:
    // Opens `device` on a mixer at `sampleRate`. A device that fails to open is replaced by a
    // NullAudioDevice: the game runs silent, but the music clock still moves.
    explicit AudioService(std::unique_ptr<IAudioDevice> device,
                          int sampleRate = AudioMixer::kDefaultSampleRate);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Installs the service (a NullAudioDevice when `device` is empty) and its per-frame pump.
    static AudioService& Install(World& world, std::unique_ptr<IAudioDevice> device = nullptr,
                                 int sampleRate = AudioMixer::kDefaultSampleRate);

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }
    IAudioDevice& Device() { return *device_; }

    // One frame of time for the device (the installed system calls it).
    void Pump(double seconds) { device_->Pump(seconds); }

private:
    AudioMixer mixer_;  // declared first: outlives the device's stream
    std::unique_ptr<IAudioDevice> device_;
};

}  // namespace sb
