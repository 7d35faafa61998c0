// The engine services every run installs into its world, whichever backend drives it: the audio
// service with the backend's output device (the sound card on the desktop, a silent device headless) and
// the run's clock that keeps time with the music.
// Services that install themselves on first use (render registry, render settings, UI) need nothing here.
#pragma once
#include <memory>

namespace sb {

class IAudioDevice;
class World;

// `audioDevice` may be empty: the music clock then follows the frames without sound.
void InstallEngineServices(World& world, std::unique_ptr<IAudioDevice> audioDevice);

}  // namespace sb
