// A decoded sound: name, channel count, sample rate, length and, when loaded, its interleaved float PCM.
// Decoding goes through libsndfile (WAV, FLAC, Ogg Vorbis, and MP3 where the installed library has it).
//
// Clips are immutable shared assets and always live in a std::shared_ptr<AudioClip>: the asset cache, a
// track asset and every source that plays the clip hold the same object, and the mixer keeps its own
// reference while a voice plays, so the clip cannot vanish under a playing voice. The one thing that
// changes is whether the sample data is resident (LoadSampleData / UnloadSampleData, main thread only);
// the header facts (channels, rate, length) stay known while it is unloaded.
//
// Residency is counted per holder, because one clip is shared (a track's music and a preview of the same
// track are the same object): LoadSampleData takes one hold, decoding the data when it is not resident,
// and UnloadSampleData gives one hold back; the data is freed when the last hold is given back, so one
// holder's unload never takes the samples from under another holder's voices. Pair every
// UnloadSampleData with a LoadSampleData of your own. Data decoded when the clip is made (Open with
// Load::Samples, FromSamples) or made resident again by MakeResident (the asset database does this, so a
// clip it hands out is always playable) belongs to no holder: it stays until the last holder's unload,
// or until an unload while nobody holds it.
//
// Decoded samples that are not finite numbers (NaN, infinities) are replaced by 0, with one warning per
// clip, so they never reach the device.
//
// The mixer's audio thread reads the samples through a Samples lease. Unloading withdraws the data
// first and frees it once no lease is open, so a voice can never read freed memory; the voice sees an
// empty lease and stops.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class AudioClip {
    struct Private {};
    struct Pcm;

public:
    // Whether Open decodes the samples at once or only reads the header.
    enum class Load { Samples, HeaderOnly };

    // Limits on what a file may claim; anything beyond is refused with a clear error.
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int64_t kMaxSamples = int64_t{1}
                                           << 28;  // 1 GiB of floats (about 46 min of 48 kHz stereo)

    // Opens an audio file. The clip's name is the file's stem. On any failure (missing, unreadable,
    // truncated, garbage, unsupported) logs an error naming the file and returns nullptr; never throws.
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& path, Load load = Load::Samples);

    // A clip made from samples in memory (generated sounds, tests). `interleaved` holds frames ×
    // channels floats; a trailing partial frame is dropped. Invalid channels or rate: error and nullptr.
    // Once unloaded, such a clip cannot be loaded again (it has no file).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> interleaved);

    // True when the installed libsndfile reads files with this extension ("wav", "ogg", "mp3", ...).
    static bool CanDecode(std::string_view extension);

    AudioClip(Private, std::string name, std::filesystem::path source, int channels, int sampleRate,
              int64_t frames);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& SourcePath() const { return source_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int64_t FrameCount() const { return frames_; }
    double LengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

    // Takes a hold on the sample data, decoding the file into memory when not resident. Returns whether
    // the data is resident afterwards (a failure is logged, leaves the clip unloaded and takes no hold).
    // Main thread.
    bool LoadSampleData();
    // Gives one hold back; frees the sample data (voices playing it stop) when no hold remains. Main
    // thread.
    void UnloadSampleData();
    // Decodes the data again when it is not resident, without taking a hold. Main thread.
    bool MakeResident();
    // Holds taken by LoadSampleData and not given back.
    uint32_t Holders() const { return holds_; }
    bool IsLoaded() const { return data_.load() != nullptr; }
    // Bytes of resident sample data (0 when unloaded).
    size_t SampleBytes() const;
    // Changes every time sample data is made resident; 0 while unloaded. A voice remembers the
    // generation it started on, so data unloaded and loaded again does not resume an old voice.
    uint32_t Generation() const;

    // A read lease on the resident samples, for the mixer's thread. Empty when unloaded. Keep it only
    // for the duration of one render block.
    class Samples {
    public:
        Samples() = default;
        ~Samples();
        Samples(const Samples&) = delete;
        Samples& operator=(const Samples&) = delete;
        Samples(Samples&& o) noexcept;
        Samples& operator=(Samples&&) = delete;

        explicit operator bool() const { return pcm_ != nullptr; }
        const float* Data() const;
        int64_t Frames() const;
        uint32_t Generation() const;

    private:
        friend class AudioClip;
        Samples(const AudioClip* clip, const Pcm* pcm) : clip_(clip), pcm_(pcm) {}
        const AudioClip* clip_ = nullptr;
        const Pcm* pcm_ = nullptr;
    };
    Samples Acquire() const;

private:
    void Publish(std::vector<float> samples, int64_t frames);
    bool Decode();
    // Replaces samples that are not finite numbers by 0 (warning once per clip).
    void Sanitize(std::vector<float>& samples);

    std::string name_;
    std::filesystem::path source_;  // empty for clips made in memory
    int channels_;
    int sampleRate_;
    int64_t frames_;
    uint32_t loads_ = 0;
    uint32_t holds_ = 0;
    bool warnedNonFinite_ = false;
    std::atomic<const Pcm*> data_{nullptr};  // owned; published to the audio thread
    mutable std::atomic<int> readers_{0};    // open leases
};

}  // namespace sb
