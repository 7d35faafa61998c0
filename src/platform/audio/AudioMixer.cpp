/*
 * Mixes playing clips into interleaved stereo floats and reports where each voice stands. A voice
 * stores no running position: it keeps an anchor (a clip frame tied to a cursor value) and a step,
 * from which both mixing and position queries work out the current frame. One mutex guards the
 * voices, gains and cursor. Render adds up the voices, then moves the cursor on; a voice that runs
 * out is just marked there, and Start or Collect frees its slot later. Advance runs the same
 * Render into a scratch buffer, so time can pass without an output device.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

constexpr int kScratchFrames = 1024;

// The finite test comes first because std::clamp lets NaN through.
float ClampGain(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
// Pitch 0 is allowed: the step becomes 0 and the voice stays on one frame.
float ClampPitch(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, AudioMixer::kMaxPitch) : 1.0f;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate), scratch_(kScratchFrames * 2) {
    if (sampleRate <= 0) {
        Log::Error("AudioMixer: invalid sample rate " + std::to_string(sampleRate) + ", using " +
                   std::to_string(kDefaultSampleRate));
    }
}

AudioMixer::~AudioMixer() = default;

// Call with mutex_ held. The serial must match too, so an id kept after its voice was freed does
// not reach the sound now using the slot.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (!id.Valid() || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.active && v.serial == id.serial ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// With frame 100 anchored at cursor 1000 and a step of 0.5, cursor 1480 gives 100 + 480 × 0.5 =
// frame 340. A voice that does not loop can go past its end, which Finished relies on.
double AudioMixer::FrameNow(const Voice& v) const {
    if (v.paused) return v.pausedFrame;
    double f = v.anchorFrame + static_cast<double>(cursor_ - v.anchorCursor) * v.step;
    if (v.loop && v.frames > 0 && f >= static_cast<double>(v.frames))
        f = std::fmod(f, static_cast<double>(v.frames));
    return f;
}

// Checks the position as well as `ended`, because a voice whose last frame fell at the very end of
// a block has not been marked by MixFrames yet.
bool AudioMixer::Finished(const Voice& v) const {
    if (v.ended) return true;
    if (!v.clip || v.clip->Generation() != v.generation) return true;  // unloaded since
    return !v.loop && !v.paused && FrameNow(v) >= static_cast<double>(v.frames);
}

// Setting pausedFrame too lets a seek work on a paused voice, for which FrameNow returns that
// field.
void AudioMixer::Reanchor(Voice& v, double frame) {
    v.anchorCursor = cursor_;
    v.anchorFrame = frame;
    v.pausedFrame = frame;
}

// Moves the references out instead of dropping them, since losing the last one destroys the clip.
// Callers declare `released` before their lock, so that happens after mutex_ is free.
void AudioMixer::Free(Voice& v, Released& released) {
    released.clips[released.count] = std::move(v.clip);
    released.owners[released.count] = std::move(v.owner);
    ++released.count;
    v.clip.reset();
    v.owner.reset();
    v.active = false;
}

AudioMixer::VoiceId AudioMixer::Start(std::shared_ptr<AudioClip> clip, double startSeconds,
                                      const VoiceSettings& settings, std::weak_ptr<const void> owner) {
    if (!clip) {
        Log::Warning("AudioMixer: cannot play: no clip");
        return {};
    }
    // Music decoded in the background becomes playable here, on the main thread: a voice always
    // starts on complete data, however far the decode had come.
    if (!clip->AwaitSampleData()) {
        Log::Warning("AudioMixer: cannot play '" + clip->Name() + "': its sample data is not loaded");
        return {};
    }
    Released released;
    VoiceId id;
    {
        // Locked only after AwaitSampleData, which may wait for a decode; holding the mutex
        // through that would stall Render.
        std::lock_guard lock(mutex_);
        Voice* slot = nullptr;
        for (Voice& v : voices_) {
            if (v.active && Finished(v)) Free(v, released);
            if (!v.active && !slot) slot = &v;
        }
        if (slot) {
            Voice& v = *slot;
            v.clip = std::move(clip);
            v.owner = std::move(owner);
            // An owner that is empty or already gone counts as none; otherwise Collect would cut
            // the voice off at once.
            v.hasOwner = !v.owner.expired();
            v.serial = nextSerial_++;
            if (nextSerial_ == 0) nextSerial_ = 1;
            v.generation = v.clip->Generation();
            v.active = true;
            v.paused = false;
            v.ended = false;
            v.loop = settings.loop;
            v.volume = ClampGain(settings.volume);
            v.bus = settings.bus;
            v.pitch = ClampPitch(settings.pitch);
            v.frames = v.clip->FrameCount();
            v.clipRate = v.clip->SampleRate();
            // Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz mix steps by
            // 0.5.
            v.step = v.clipRate * v.pitch / sampleRate_;
            const double start =
                std::isfinite(startSeconds) ? std::clamp(startSeconds, 0.0, v.clip->LengthSeconds()) : 0.0;
            Reanchor(v, start * v.clipRate);
            v.jumps = 0;
            id = {static_cast<uint32_t>(slot - voices_.data()), v.serial};
        }
    }
    if (!id.Valid()) Log::Warning("AudioMixer: every voice is busy; a sound was dropped");
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    Released released;
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) Free(*v, released);
    // `released` is destroyed after the lock guard (declared first), outside the lock.
}

void AudioMixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || v->paused || Finished(*v)) return;
    // Read before `paused` is set, since from then on FrameNow returns pausedFrame itself.
    v->pausedFrame = FrameNow(*v);
    v->paused = true;
}

void AudioMixer::Resume(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->paused || Finished(*v)) return;
    v->paused = false;
    // Anchoring at the present cursor leaves out the time spent paused; with the old anchor the
    // voice would skip ahead by that much.
    Reanchor(*v, v->pausedFrame);
    ++v->jumps;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && !v->paused && !Finished(*v);
}

bool AudioMixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->paused && !Finished(*v);
}

double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v || Finished(*v)) return 0;
    return FrameNow(*v) / v->clipRate;
}

void AudioMixer::SetPosition(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || Finished(*v)) return;
    const double length = static_cast<double>(v->frames) / v->clipRate;
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    Reanchor(*v, s * v->clipRate);
    ++v->jumps;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = ClampGain(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || Finished(*v)) return;
    // Must precede the new step, or FrameNow would apply it to time already played: after 1000
    // output frames at step 1, changing to 2 would jump from frame 1000 to 2000.
    Reanchor(*v, FrameNow(*v));
    v->pitch = ClampPitch(pitch);
    v->step = v->clipRate * v->pitch / sampleRate_;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || Finished(*v) || v->loop == loop) return;
    // Fixes the wrapped position while `loop` still has its old value. A 1000-frame clip looped to
    // a raw position of 2500 is anchored at 500 and plays out its last half; unwrapped, it would
    // count as finished.
    Reanchor(*v, FrameNow(*v));
    v->loop = loop;
}

void AudioMixer::SetBus(VoiceId id, AudioBus bus) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->bus = bus;
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    buses_[static_cast<size_t>(bus)] = ClampGain(volume);
}

float AudioMixer::BusVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return buses_[static_cast<size_t>(bus)];
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = ClampGain(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Takes cursor and position under one lock, so they belong to the same moment. `jumps` grows on
// Resume and SetPosition, but not when SetPitch or SetLoop moves the anchor, although `placed`
// changes then too.
AudioMixer::VoiceTiming AudioMixer::Timing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    VoiceTiming t;
    t.cursor = cursor_;
    const Voice* v = Find(id);
    if (!v || Finished(*v)) return t;
    t.playing = !v->paused;
    t.paused = v->paused;
    t.position = FrameNow(*v) / v->clipRate;
    t.pitch = v->pitch;
    t.jumps = v->jumps;
    t.placed = v->anchorFrame / v->clipRate;
    return t;
}

int64_t AudioMixer::CursorFrames() const {
    std::lock_guard lock(mutex_);
    return cursor_;
}

double AudioMixer::CursorSeconds() const {
    return static_cast<double>(CursorFrames()) / sampleRate_;
}

int AudioMixer::VoicesInUse() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::Collect() {
    Released released;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // A voice whose owner has gone plays on until this runs.
        if (Finished(v) || (v.hasOwner && v.owner.expired())) Free(v, released);
    }
}

namespace {

inline float SampleValue(const float* data, int64_t i) {
    return data[i];
}
// -32768 comes out slightly below -1; the clamp in Render takes care of it.
inline float SampleValue(const int16_t* data, int64_t i) {
    return static_cast<float>(data[i]) * (1.0f / AudioClip::kInt16Scale);
}

}  // namespace

// Needs mutex_ held, the lease on `data` open and n above 0. Adds to `out`, so earlier voices are
// kept.
template <class Sample>
void AudioMixer::MixFrames(Voice& v, const Sample* data, int64_t n, float* out, int frames) {
    const int ch = v.clip->Channels();
    const double end = static_cast<double>(n);
    // Worked out afresh from the anchor for each block, so rounding in the repeated additions
    // below does not build up over a long sound.
    double pos = v.anchorFrame + static_cast<double>(cursor_ - v.anchorCursor) * v.step;
    if (v.loop && pos >= end) pos = std::fmod(pos, end);
    const float gain = v.volume * buses_[static_cast<size_t>(v.bus)];
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!v.loop) {
                v.ended = true;
                return;
            }
            // fmod rather than one subtraction, because a large step can pass the end of a very
            // short clip several times.
            pos = std::fmod(pos, end);
        }
        const int64_t i0 = static_cast<int64_t>(pos);
        // The last frame blends into frame 0 when looping, for a joined seam, and into itself
        // otherwise, so no read goes past the data.
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        const float a0 = SampleValue(data, i0 * ch);
        const float b0 = SampleValue(data, i1 * ch);
        const float left = a0 + (b0 - a0) * t;
        float right = left;
        // Mono goes to both sides; channels beyond the second are not heard.
        if (ch > 1) {
            const float a1 = SampleValue(data, i0 * ch + 1);
            const float b1 = SampleValue(data, i1 * ch + 1);
            right = a1 + (b1 - a1) * t;
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        pos += v.step;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    // The lease stays open until mixing returns. The generation is checked again because a clip
    // can be unloaded without taking mutex_.
    const AudioClip::Samples samples = v.clip->Acquire();
    if (!samples || samples.Generation() != v.generation) {
        v.ended = true;  // the data was unloaded: stop without touching it
        return;
    }
    const int64_t n = std::min(samples.Frames(), v.frames);
    // A length of 0 would make the fmod in MixFrames yield NaN.
    if (n <= 0) {
        v.ended = true;
        return;
    }
    // Music is kept as 16-bit samples, generated sounds as floats.
    if (const int16_t* shorts = samples.Shorts())
        MixFrames(v, shorts, n, out, frames);
    else
        MixFrames(v, samples.Data(), n, out, frames);
}

void AudioMixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(mutex_);
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    for (Voice& v : voices_) {
        if (v.active && !v.paused && !v.ended) MixVoice(v, out, frames);
    }
    // Clamping follows the master gain: two voices at 0.8 with master 0.5 give 0.8, unclipped.
    const float master = master_;
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    // Moved last, because each voice in the block starts from the old value.
    cursor_ += frames;
}

void AudioMixer::Advance(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const double wanted = advanceRemainder_ + seconds * sampleRate_;
    if (wanted > 1e12) {
        Log::Error("AudioMixer: refusing to advance by " + std::to_string(seconds) + " s");
        return;
    }
    // A hair of tolerance so that steps like 1/60 s, which are not exact in binary, still add up to
    // whole frames instead of losing one to rounding.
    const int64_t frames = static_cast<int64_t>(std::floor(wanted + 1e-6));
    // Carries the fraction over: steps of 1/144 s at 48000 Hz give 333, 333 and 334 frames. The
    // tolerance can leave it a hair below zero, which the next call makes up.
    advanceRemainder_ = wanted - static_cast<double>(frames);
    // Split to fit the scratch buffer: 2500 frames run as 1024, 1024 and 452.
    for (int64_t done = 0; done < frames;) {
        const int chunk = static_cast<int>(std::min<int64_t>(frames - done, kScratchFrames));
        Render(scratch_.data(), chunk);
        done += chunk;
    }
    Collect();
}

}  // namespace sb
