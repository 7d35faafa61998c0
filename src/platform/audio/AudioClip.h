// A decoded sound: name, channel count, sample rate, length and, when loaded, its interleaved PCM.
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
// Background decoding: LoadSampleDataInBackground takes the hold at once and hands the decode to a job
// runner (the asset system's decoding thread), so a long track decodes while the game goes on. The
// result is published on the main thread only, when something needs the samples: AwaitSampleData (the
// mixer calls it before it starts a voice), MakeResident or LoadSampleData, which wait for the job if it
// is still running. What the game sees therefore never depends on when the thread finished: a run on a
// virtual clock plays the same samples at the same frames however fast the decode was.
//
// Storage: samples are kept as 32-bit floats, or, for Storage::Compact, as 16-bit integers (half the
// memory) unless the file holds more than 16 bits a sample (24- and 32-bit PCM, float, ALAC above 16
// bits). Lossy streams (Vorbis, MP3) and 16-bit files lose nothing audible that way. The lease tells the
// reader which form it has.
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class AudioClip {
    struct Private {};
    struct Pcm;
    struct Decoding;

public:
    // Whether Open decodes the samples at once or only reads the header.
    enum class Load { Samples, HeaderOnly };
    // How the decoded samples are kept (see the header comment).
    enum class Storage { Float, Compact };
    // The form of resident samples.
    enum class SampleFormat : uint8_t { Float32, Int16 };
    // An Int16 sample s stands for s / kInt16Scale.
    static constexpr float kInt16Scale = 32767.0f;

    // Limits on what a file may claim; anything beyond is refused with a clear error.
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int64_t kMaxSamples = int64_t{1}
                                           << 28;  // 1 GiB of floats (about 46 min of 48 kHz stereo)

    // Runs one self-contained job (it owns everything it touches) on another thread, or at once where
    // there is none.
    using JobRunner = std::function<void(std::function<void()>)>;

    // Opens an audio file. The clip's name is the file's stem. On any failure (missing, unreadable,
    // truncated, garbage, unsupported) logs an error naming the file and returns nullptr; never throws.
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& path, Load load = Load::Samples,
                                           Storage storage = Storage::Float);

    // A clip made from samples in memory (generated sounds, tests). `interleaved` holds frames ×
    // channels floats; a trailing partial frame is dropped. Invalid channels or rate: error and nullptr.
    // Once unloaded, such a clip cannot be loaded again (it has no file).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> interleaved);

    // True when the installed libsndfile reads files with this extension ("wav", "ogg", "mp3", ...).
    static bool CanDecode(std::string_view extension);

    AudioClip(Private, std::string name, std::filesystem::path source, int channels, int sampleRate,
              int64_t frames, Storage storage, bool wide);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& SourcePath() const { return source_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int64_t FrameCount() const { return frames_; }
    double LengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
    // The form the samples take once resident.
    SampleFormat Format() const { return format_; }

    // Takes a hold on the sample data, decoding the file into memory when not resident (waiting for a
    // background decode in flight). Returns whether the data is resident afterwards (a failure is
    // logged, leaves the clip unloaded and takes no hold). Main thread.
    bool LoadSampleData();
    // Takes a hold on the sample data and, when it is neither resident nor on its way, decodes it
    // through `run`. Returns false (no hold taken, an error logged) only for a clip that has no file to
    // decode. A decode that fails is logged when its result is awaited; the hold stays until given
    // back. Main thread.
    bool LoadSampleDataInBackground(const JobRunner& run);
    // Waits for a background decode in flight and publishes its result. Returns IsResident(). Main
    // thread.
    bool AwaitSampleData();
    // Gives one hold back; frees the sample data (voices playing it stop) when no hold remains; a
    // background decode in flight is abandoned. Main thread.
    void UnloadSampleData();
    // Decodes the data again when it is not resident, without taking a hold. Main thread.
    bool MakeResident();
    // Holds taken by LoadSampleData / LoadSampleDataInBackground and not given back.
    uint32_t Holders() const { return holds_; }
    // The samples are resident, or a background decode of them is in flight.
    bool IsLoaded() const { return IsResident() || decoding_ != nullptr; }
    bool IsResident() const { return data_.load() != nullptr; }
    bool IsDecoding() const { return decoding_ != nullptr; }
    // Main-thread time spent waiting for background decodes, in all (seconds).
    double WaitedSeconds() const { return waited_; }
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
        SampleFormat Format() const;
        // The interleaved samples in their form: Data for Float32 (nullptr otherwise), Shorts for
        // Int16 (nullptr otherwise).
        const float* Data() const;
        const int16_t* Shorts() const;
        // Interleaved sample `index` as a float, whatever the form.
        float At(int64_t index) const;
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
    void Publish(std::unique_ptr<Pcm> pcm);
    bool Decode();
    void WarnNonFinite(size_t replaced);
    void Withdraw();

    std::string name_;
    std::filesystem::path source_;  // empty for clips made in memory
    int channels_;
    int sampleRate_;
    int64_t frames_;
    Storage storage_;
    SampleFormat format_;
    uint32_t loads_ = 0;
    uint32_t holds_ = 0;
    bool warnedNonFinite_ = false;
    double waited_ = 0;
    std::shared_ptr<Decoding> decoding_;     // a background decode in flight (main thread)
    std::atomic<const Pcm*> data_{nullptr};  // owned; published to the audio thread
    mutable std::atomic<int> readers_{0};    // open leases
};

}  // namespace sb
