/*
 * Connects the mixer to an output device and has the world pump that device late in each frame.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

namespace sb {

AudioService::AudioService(std::unique_ptr<IAudioDevice> device, int sampleRate)
    : mixer_(sampleRate), device_(std::move(device)) {
    // A null device skips both this return and the warning, so only a failed Open is logged.
    if (device_ && device_->Open(mixer_)) return;
    if (device_) Log::Warning("AudioService: no audio output could be opened; playing silent");
    device_ = std::make_unique<NullAudioDevice>();
    device_->Open(mixer_);
}

AudioService::~AudioService() {
    // The stream pulls from mixer_ until Close returns.
    device_->Close();
    device_.reset();
}

AudioService& AudioService::Install(World& world, std::unique_ptr<IAudioDevice> device, int sampleRate) {
    AudioService& service =
        world.InstallService(std::make_unique<AudioService>(std::move(device), sampleRate));
    world.AddSystem(FramePhase::Late, [](World& w, float) {
        if (auto* audio = w.Service<AudioService>()) audio->Pump(w.Time().unscaledDeltaTime);
    });
    return service;
}

}  // namespace sb
