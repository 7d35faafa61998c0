/*
 * Installs the audio service, which takes over ownership of the output device, and then the music
 * clock.
 */
#include "app/EngineServices.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/World.h"

namespace sb {

void InstallEngineServices(World& world, std::unique_ptr<IAudioDevice> audioDevice) {
    AudioService::Install(world, std::move(audioDevice));
    MusicClock::Install(world);
}

}  // namespace sb
