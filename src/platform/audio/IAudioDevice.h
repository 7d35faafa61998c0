// The output side of audio: a device opens a stream that pulls stereo float blocks from the mixer's
// Render. The desktop backend plays through the sound card on its own thread; headless runs use
// NullAudioDevice, which renders exactly the frame's time when pumped.
//
// Lifetime: between Open and Close the stream refers to the mixer it was opened on, so the owner of
// both closes (or destroys) the device before the mixer; Close returns only once no pull is running.
#pragma once
#include <cstdint>

namespace sb {

class AudioMixer;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Starts pulling from `mixer` at the mixer's sample rate (a device whose hardware runs at another
    // rate converts). Returns false, with a logged reason, when no stream could be opened; the game then
    // runs silent. A device that can wait for hardware to appear (the desktop's, when the sound system
    // runs but has no device yet) may instead return true and keep the mixer moving with the frames
    // until it gets one. Opening an open device first closes it.
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Main thread, once per frame with the frame's duration. A device that pulls on its own thread only
    // collects finished voices; a device without hardware advances the mixer by exactly that time.
    virtual void Pump(double seconds) = 0;

    // How far the mixer's cursor `cursorFrames`, read at the start of a frame of `frameSeconds` (before
    // this frame's Pump), runs ahead of the sound the listener hears at that moment. A sound card reports
    // what it has been handed but not yet played; a device that renders the frame's time only when
    // pumped is behind by the frame itself (a negative lead). What lies beyond the device's knowledge
    // (a sound server, wireless headphones) is the player's calibrated offset, not part of this.
    virtual double CursorLeadSeconds(int64_t cursorFrames, double frameSeconds) const {
        (void)cursorFrames;
        (void)frameSeconds;
        return 0;
    }
    // The cursor moves in steps of this many seconds (one render block); 0 when it moves every frame.
    virtual double BlockSeconds() const { return 0; }

    // Hot-plug notices from the backend's event loop: some output device appeared, or the device with
    // the backend's id `deviceId` went away. Devices that cannot lose their output ignore them.
    virtual void OnOutputAdded() {}
    virtual void OnOutputRemoved(uint32_t deviceId) { (void)deviceId; }
};

}  // namespace sb
