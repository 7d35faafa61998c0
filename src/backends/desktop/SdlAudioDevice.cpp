#include "backends/desktop/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
// A stream may start with the cursor this far ahead of the listener (a mixer advance rounds to samples).
constexpr double kStartSlack = 0.001;
constexpr double kLongestRetrySeconds = 60;

}  // namespace

SdlAudioDevice::SdlAudioDevice(int bufferFrames, std::string driver, double retrySeconds)
    : bufferFrames_(std::clamp(bufferFrames, 64, 16384)),
      driver_(std::move(driver)),
      retrySeconds_(retrySeconds > 0 ? retrySeconds : 2.0),
      epoch_(std::chrono::steady_clock::now()),
      timeline_(AudioMixer::kDefaultSampleRate, bufferFrames_, 2 * int64_t{bufferFrames_}) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

double SdlAudioDevice::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    if (!driver_.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver_.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the choice was for this device only
    if (init != 0) {
        Log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    subsystem_ = true;
    mixer_ = &mixer;
    sampleRate_ = mixer.SampleRate();
    if (!OpenStream()) {
        Log::Warning("audio: no sound device could be opened (" + openError_ +
                     "); the game keeps time on the frame clock, silent, until one appears");
        std::lock_guard lock(timelineMutex_);
        timeline_ = PlaybackTimeline(sampleRate_, bufferFrames_, 2 * int64_t{bufferFrames_});
        // The listener starts at the cursor, as if a stream had just gone.
        timeline_.Started(mixer.CursorFrames(), Now());
        timeline_.Lost(Now());
        retryInterval_ = retryIn_ = retrySeconds_;
    }
    return true;
}

bool SdlAudioDevice::OpenStream() {
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the callback always sees
    // the mixer's rate and stereo float. The stream starts paused: no pull runs before the unpause.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        openError_ = SDL_GetError();
        return false;
    }
    blockFrames_ = have.samples > 0 ? have.samples : bufferFrames_;
    {
        std::lock_guard lock(timelineMutex_);
        // After a hand-over SDL holds the block just rendered and the one playing.
        timeline_ = PlaybackTimeline(sampleRate_, blockFrames_, 2 * int64_t{blockFrames_});
        timeline_.Started(mixer_->CursorFrames(), Now());
    }
    device_ = id;
    Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver()) + " device, " + std::to_string(have.freq) +
              " Hz stereo, " + std::to_string(have.samples) + "-frame buffer");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::LoseStream(const std::string& why) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    {
        std::lock_guard lock(timelineMutex_);
        timeline_.Lost(Now());
    }
    outputAdded_ = false;
    retryInterval_ = retryIn_ = retrySeconds_;
    Log::Warning("audio: the sound device " + why +
                 "; the game keeps time on the frame clock, silent, until a device comes back");
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    mixer_ = nullptr;
    outputAdded_ = false;
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

void SdlAudioDevice::Pump(double seconds) {
    if (!mixer_) return;
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) LoseStream("stopped");
    if (device_ == 0) {
        double advance = 0;
        {
            std::lock_guard lock(timelineMutex_);
            advance = timeline_.CatchUpSeconds(mixer_->CursorFrames(), Now());
        }
        if (advance > 0) mixer_->Advance(advance);
        retryIn_ -= seconds > 0 ? seconds : 0;
        // A new stream starts where the cursor is; while the cursor is still ahead of the listener
        // (what had been rendered and never heard), starting one would put the music ahead of the run.
        if ((outputAdded_ || retryIn_ <= 0) && CursorLeadSeconds(mixer_->CursorFrames(), 0) <= kStartSlack) {
            outputAdded_ = false;
            if (OpenStream()) {
                Log::Info("audio: a sound device is back; the music goes on where the run is");
            } else {
                // Some sound libraries print a page of their own for every failed open: wait longer
                // each time (a device being added still retries at once).
                retryInterval_ = std::min(2 * retryInterval_, kLongestRetrySeconds);
                retryIn_ = retryInterval_;
            }
        }
    }
    mixer_->Collect();
}

double SdlAudioDevice::CursorLeadSeconds(int64_t cursorFrames, double frameSeconds) const {
    double queued = 0;
    if (device_ != 0)
        queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / kFrameBytes / sampleRate_;
    std::lock_guard lock(timelineMutex_);
    (void)frameSeconds;  // the stream and the listener both keep the device's clock, not the frames'
    return timeline_.LeadSeconds(cursorFrames, Now()) + queued;
}

double SdlAudioDevice::BlockSeconds() const {
    return static_cast<double>(blockFrames_ > 0 ? blockFrames_ : bufferFrames_) / sampleRate_;
}

void SdlAudioDevice::OnOutputAdded() {
    if (mixer_ && device_ == 0) outputAdded_ = true;
}

void SdlAudioDevice::OnOutputRemoved(uint32_t deviceId) {
    if (mixer_ && device_ != 0 && deviceId == device_) LoseStream("was removed");
}

void SdlAudioDevice::Pull(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / kFrameBytes;
    if (device->mixer_ && frames > 0) {
        device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
        const int64_t cursor = device->mixer_->CursorFrames();
        std::lock_guard lock(device->timelineMutex_);
        // Stamped under the lock: a reading on the main thread is never later than a block it missed.
        device->timeline_.Pulled(cursor, device->Now());
    } else {
        std::memset(stream, 0, static_cast<size_t>(bytes));
    }
}

}  // namespace sb
