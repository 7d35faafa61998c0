// The one mixer: sums every playing voice into interleaved stereo float at the device rate, resampling
// each clip (float or 16-bit samples; linear interpolation; clip rate → device rate, times pitch), with
// a volume per voice, a volume per bus (every voice plays on the music or the effects bus, so the
// player's two volumes apply to whatever is already sounding) and a master volume.
//
// Its sample cursor (frames rendered so far) is the music clock. A voice does not count its own
// progress: it remembers the cursor and clip frame at its last start, seek, pitch change or resume, and
// its play position is derived from the cursor, so gameplay reading a position and the sound leaving
// the speakers share one clock.
//
// Threads: Render runs on the device's audio thread; every other call is main-thread. They share one
// short lock (a render block holds it while mixing). Render never allocates or frees: a finished voice
// only gets marked, and the main thread releases its clip in Collect.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sb {

class AudioClip;

// The group a voice is mixed in; each has its own volume.
enum class AudioBus : uint8_t { Music, Effects };

class AudioMixer {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kMaxVoices = 32;
    static constexpr int kBusCount = 2;

    // Names one voice; stale once the voice ends (a slot reused later gets a new serial).
    struct VoiceId {
        uint32_t slot = 0;
        uint32_t serial = 0;  // 0: no voice
        bool Valid() const { return serial != 0; }
    };

    struct VoiceSettings {
        float volume = 1;  // 0..1
        float pitch = 1;   // playback-rate factor, 0..kMaxPitch
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
    };
    static constexpr float kMaxPitch = 3;

    explicit AudioMixer(int sampleRate = kDefaultSampleRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // Starts a voice on a clip whose sample data is resident (waiting for a background decode of it in
    // flight), at `startSeconds` into it. `owner`, when
    // given, ties the voice to its source: once the owner is gone, Collect stops the voice. Returns an
    // invalid id (with a warning) when the clip is missing or unloaded or every voice is busy.
    VoiceId Start(std::shared_ptr<AudioClip> clip, double startSeconds, const VoiceSettings& settings,
                  std::weak_ptr<const void> owner = {});
    void Stop(VoiceId id);
    void Pause(VoiceId id);
    void Resume(VoiceId id);

    // A voice that ended (clip end without loop, its data unloaded, stopped) is neither playing nor
    // paused, and its position reads 0.
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    double Position(VoiceId id) const;
    // Moves the voice at once; clamped to [0, clip length].
    void SetPosition(VoiceId id, double seconds);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetBus(VoiceId id, AudioBus bus);

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // 0..1 (clamped like a voice's volume), applied from the next render block on.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;

    // One consistent reading of a voice against the music clock (taken under one lock, so a render
    // block cannot fall between the position and the cursor), for clocks that follow a voice.
    struct VoiceTiming {
        bool playing = false;  // playing: neither paused nor ended
        bool paused = false;
        double position = 0;  // seconds into the clip
        int64_t cursor = 0;   // the mixer's cursor at the reading
        float pitch = 1;
        uint32_t jumps = 0;  // seeks and resumes since the voice started: a change means it moved
        double placed = 0;   // where the voice was last put (started, sought, resumed), seconds into the clip
    };
    VoiceTiming Timing(VoiceId id) const;

    // The music clock.
    int64_t CursorFrames() const;
    double CursorSeconds() const;
    // Voices holding a slot (playing, paused, or ended and not yet collected).
    int VoicesInUse() const;

    // Main thread, once per frame: frees the slots of voices that ended and of voices whose owner is
    // gone, releasing their clips outside the lock.
    void Collect();

    // Audio thread: writes `frames` stereo frames (2 × frames floats) into `out`, clipped to [-1, 1],
    // and advances the cursor.
    void Render(float* out, int frames);

    // Headless: renders (into scratch) exactly the frames that `seconds` of time covers, carrying the
    // fractional remainder to the next call, then collects. 120 calls of 1/60 s advance 96000 frames at
    // 48 kHz.
    void Advance(double seconds);

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
        uint32_t serial = 0;
        uint32_t generation = 0;  // the clip data generation the voice plays
        bool active = false;
        bool paused = false;
        bool ended = false;  // set by Render at the clip end or when the data is gone
        bool loop = false;
        float volume = 1;
        float pitch = 1;
        AudioBus bus = AudioBus::Effects;
        int64_t frames = 0;  // clip frames when started
        double clipRate = 0;
        double step = 1;           // clip frames per device frame
        int64_t anchorCursor = 0;  // mixer cursor at the last re-anchor
        double anchorFrame = 0;    // clip frame at anchorCursor
        double pausedFrame = 0;
        uint32_t jumps = 0;  // SetPosition and Resume calls since Start
    };
    // Clips and owners of freed voices, released once the lock is dropped.
    struct Released {
        std::array<std::shared_ptr<AudioClip>, kMaxVoices> clips;
        std::array<std::weak_ptr<const void>, kMaxVoices> owners;
        int count = 0;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    bool Finished(const Voice& v) const;
    double FrameNow(const Voice& v) const;  // wrapped when looping
    void Reanchor(Voice& v, double frame);
    void Free(Voice& v, Released& released);
    void MixVoice(Voice& v, float* out, int frames);
    template <class Sample>
    void MixFrames(Voice& v, const Sample* data, int64_t n, float* out, int frames);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    uint32_t nextSerial_ = 1;
    int64_t cursor_ = 0;
    float master_ = 1;
    std::array<float, kBusCount> buses_{1, 1};
    double advanceRemainder_ = 0;
    std::vector<float> scratch_;  // Advance's render target, sized once
};

}  // namespace sb
