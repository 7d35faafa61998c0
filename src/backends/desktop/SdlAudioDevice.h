// The sound card: an SDL audio stream (stereo 32-bit float at the mixer's rate, a buffer of N frames)
// whose callback, on SDL's audio thread, pulls blocks from AudioMixer::Render. SDL converts when the
// hardware runs at another rate or format.
//
// Timing: each block's hand-over is stamped on a PlaybackTimeline, so the run's clock can place the
// sound being heard between two blocks; the lead it reports is what SDL holds (the buffer and any queued
// audio), the rest of the path to the player's ears being the player's offset.
//
// Losing the device: when SDL reports the stream's device removed or stopped (headphones unplugged, a
// USB card pulled), or no device can be opened at start, the game keeps running on the frame clock: the
// mixer moves on with the real time the listener would have heard (after what had been rendered ahead
// is played out), one line says so, and the default device is opened again when one is added (or after
// `retrySeconds` of frames, twice as long after each failed try, up to a minute), with the music going
// on from where the run is. Without any SDL sound system Open logs one line and returns false, and the
// audio service falls back to a silent device.
#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/audio/IAudioDevice.h"
#include "platform/audio/PlaybackTimeline.h"

namespace sb {

class SdlAudioDevice final : public IAudioDevice {
public:
    // `driver`: an SDL audio driver name, or empty for SDL's own choice.
    explicit SdlAudioDevice(int bufferFrames = 512, std::string driver = {}, double retrySeconds = 2.0);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True once attached to the mixer: streaming, or waiting for a device on the frame clock.
    bool Open(AudioMixer& mixer) override;
    // Stops the stream; returns once the callback has finished its last block.
    void Close() override;
    bool IsOpen() const override { return mixer_ != nullptr; }
    // Collects finished voices (the mixing itself happens on the audio thread); without a stream,
    // moves the mixer on with the time and tries to get a device back.
    void Pump(double seconds) override;

    double CursorLeadSeconds(int64_t cursorFrames, double frameSeconds) const override;
    double BlockSeconds() const override;
    void OnOutputAdded() override;
    void OnOutputRemoved(uint32_t deviceId) override;

    // A stream to a sound device is running (false while waiting for one).
    bool Streaming() const { return device_ != 0; }
    // SDL's id of the running stream (0 without one), as SDL_AUDIODEVICEREMOVED names it.
    uint32_t DeviceId() const { return device_; }
    int BufferFrames() const { return bufferFrames_; }

private:
    static void Pull(void* self, uint8_t* stream, int bytes);
    bool OpenStream();
    void LoseStream(const std::string& why);
    double Now() const;

    int bufferFrames_;
    std::string driver_;
    double retrySeconds_;
    uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 without a stream
    bool subsystem_ = false;
    AudioMixer* mixer_ = nullptr;  // the open stream's mixer (see IAudioDevice for its lifetime)
    int sampleRate_ = 48000;
    int blockFrames_ = 0;  // the stream's block, as SDL granted it
    bool outputAdded_ = false;
    double retryInterval_ = 0;  // doubles after every failed retry, up to a minute
    double retryIn_ = 0;
    std::string openError_;
    std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex timelineMutex_;  // the audio thread stamps blocks while the main thread reads
    PlaybackTimeline timeline_;
};

}  // namespace sb
