// The output side of audio: a device opens a stream that pulls stereo float blocks from the mixer's
// Render. The desktop backend plays through the sound card on its own thread; headless runs use
// NullAudioDevice, which renders exactly the frame's time when pumped.
//
// Lifetime: between Open and Close the stream refers to the mixer it was opened on, so the owner of
// both closes (or destroys) the device before the mixer; Close returns only once no pull is running.
#pragma once

namespace sb {

class AudioMixer;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Starts pulling from `mixer` at the mixer's sample rate (a device whose hardware runs at another
    // rate converts). Returns false, with a logged reason, when no stream could be opened; the game then
    // runs silent. Opening an open device first closes it.
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Main thread, once per frame with the frame's duration. A device that pulls on its own thread only
    // collects finished voices; a device without hardware advances the mixer by exactly that time.
    virtual void Pump(double seconds) = 0;
};

}  // namespace sb
