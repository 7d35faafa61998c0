#include "platform/audio/AudioClip.h"

#include <sndfile.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

namespace sb {

namespace clip_data {

// Sample buffers of a megabyte and more are mapped from the system directly and unmapped when freed, so
// a track's music gives its pages back the moment it is unloaded. From the C library's heap, a freed
// block that size may stay resident, and whether the next one comes from the heap depends on the sizes
// freed before (glibc raises its mapping threshold to the largest block freed), which made the memory
// at a run's start depend on the order the tracks came in.
template <class T>
struct SampleAllocator {
    using value_type = T;
    static constexpr size_t kMappedBytes = size_t{1} << 20;

    SampleAllocator() = default;
    template <class U>
    SampleAllocator(const SampleAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= kMappedBytes) {
            void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            return static_cast<T*>(p);
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= kMappedBytes) {
            munmap(p, bytes);
            return;
        }
#endif
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const SampleAllocator<U>&) const {
        return true;
    }
};

template <class T>
using SampleVector = std::vector<T, SampleAllocator<T>>;

// Decoded samples in the clip's form, with the frame count the decoder delivered.
struct PcmData {
    AudioClip::SampleFormat format = AudioClip::SampleFormat::Float32;
    SampleVector<float> floats;    // Float32
    SampleVector<int16_t> shorts;  // Int16
    int64_t frames = 0;

    size_t Bytes() const { return floats.capacity() * sizeof(float) + shorts.capacity() * sizeof(int16_t); }
};

}  // namespace clip_data

using clip_data::PcmData;

struct AudioClip::Pcm {
    PcmData data;
    uint32_t generation = 0;
};

// One background decode: the job fills it on its thread, the main thread waits for it and takes the
// result. The clip may let go of it first (unload, destruction): the job then stops early.
struct AudioClip::Decoding {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::unique_ptr<Pcm> result;  // nullptr when the decode failed
    size_t nonFinite = 0;
    std::string error;
    std::atomic<bool> abandoned{false};

    void Finish(std::unique_ptr<Pcm> pcm, size_t replaced, std::string why) {
        {
            std::lock_guard lock(mutex);
            result = std::move(pcm);
            nonFinite = replaced;
            error = std::move(why);
            done = true;
        }
        finished.notify_all();
    }
};

namespace {

struct Header {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    bool exactLength = true;  // false where the container only estimates its length (MPEG streams)
    bool wide = false;        // more than 16 bits a sample
};

void DecodeError(const std::filesystem::path& path, std::string_view reason) {
    Log::Error("AudioClip: cannot decode '" + path.string() + "': " + std::string(reason));
}

// Owns one open libsndfile handle.
class SoundFile {
public:
    explicit SoundFile(const std::filesystem::path& path) {
        info_ = {};
        file_ = sf_open(path.c_str(), SFM_READ, &info_);
    }
    ~SoundFile() {
        if (file_) sf_close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* Get() const { return file_; }
    const SF_INFO& Info() const { return info_; }

private:
    SNDFILE* file_ = nullptr;
    SF_INFO info_;
};

bool HoldsMoreThan16Bits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_ALAC_20:
        case SF_FORMAT_ALAC_24:
        case SF_FORMAT_ALAC_32:
            return true;
        default:
            return false;
    }
}

// Checks what the header claims before anything is allocated from it. Returns why it cannot be
// used, or an empty string.
std::string ReadHeader(const SoundFile& file, Header& out) {
    if (!file.Get()) return sf_strerror(nullptr);
    const SF_INFO& info = file.Info();
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels)
        return "unsupported channel count " + std::to_string(info.channels);
    if (info.samplerate < 1 || info.samplerate > AudioClip::kMaxSampleRate)
        return "unsupported sample rate " + std::to_string(info.samplerate);
    if (info.frames < 0 || info.frames > AudioClip::kMaxSamples / info.channels)
        return "declared length of " + std::to_string(info.frames) + " frames is out of range";
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    out.frames = info.frames;
    out.exactLength = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
    out.wide = HoldsMoreThan16Bits(info.format);
    return {};
}

// Replaces samples that are not finite numbers by 0; returns how many there were. The count is one
// branch-free pass, so the common case (none) stays cheap.
size_t SanitizeChunk(float* samples, size_t n) {
    size_t bad = 0;
    for (size_t i = 0; i < n; ++i)
        bad += !(std::fabs(samples[i]) <= std::numeric_limits<float>::max());
    if (bad != 0)
        for (size_t i = 0; i < n; ++i)
            if (!std::isfinite(samples[i])) samples[i] = 0;
    return bad;
}

// Full scale clipped, rounded half away from zero; written without branches so that it vectorises.
void ToInt16(const float* in, int16_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const float scaled = std::min(std::max(in[i], -1.0f), 1.0f) * AudioClip::kInt16Scale;
        out[i] = static_cast<int16_t>(static_cast<int32_t>(scaled + std::copysign(0.5f, scaled)));
    }
}

// Decodes every frame into `out` (in out.format), replacing samples that are not finite numbers by 0
// and counting them in `nonFinite`. A file that yields fewer frames than it declares, or reports a read
// error, is refused: a damaged track must not play as a shorter one. (MPEG streams only estimate their
// length, so for them the decoded count is the length.) Stops early once `abandoned` is set. Returns
// why it failed, or an empty string.
std::string DecodeAll(const SoundFile& file, const Header& header, PcmData& out, size_t& nonFinite,
                      const std::atomic<bool>* abandoned = nullptr) {
    constexpr sf_count_t kChunkFrames = 16384;
    const bool compact = out.format == AudioClip::SampleFormat::Int16;
    const auto declared = static_cast<size_t>(header.frames * header.channels);
    out.floats.clear();
    out.shorts.clear();
    if (compact)
        out.shorts.reserve(declared);
    else
        out.floats.reserve(declared);
    out.frames = 0;
    nonFinite = 0;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * header.channels));
    while (true) {
        if (abandoned && abandoned->load(std::memory_order_relaxed)) return "abandoned";
        const sf_count_t got = sf_readf_float(file.Get(), chunk.data(), kChunkFrames);
        if (got <= 0) break;
        if ((out.frames + got) * header.channels > AudioClip::kMaxSamples)
            return "decoded data exceeds the length limit";
        const auto n = static_cast<size_t>(got * header.channels);
        nonFinite += SanitizeChunk(chunk.data(), n);
        if (compact) {
            const size_t at = out.shorts.size();
            out.shorts.resize(at + n);
            ToInt16(chunk.data(), out.shorts.data() + at, n);
        } else {
            out.floats.insert(out.floats.end(), chunk.begin(),
                              chunk.begin() + static_cast<std::ptrdiff_t>(n));
        }
        out.frames += got;
    }
    if (sf_error(file.Get()) != SF_ERR_NO_ERROR) return sf_strerror(file.Get());
    if (header.exactLength && out.frames < header.frames)
        return "truncated: " + std::to_string(out.frames) + " of " + std::to_string(header.frames) +
               " frames decoded";
    if (out.frames == 0) return "no audio frames";
    out.floats.shrink_to_fit();
    out.shorts.shrink_to_fit();
    return {};
}

// Decodes a clip's file again, checking it still has the format the clip was opened with.
std::string DecodeFile(const std::filesystem::path& path, int channels, int sampleRate, PcmData& out,
                       size_t& nonFinite, const std::atomic<bool>* abandoned = nullptr) {
    SoundFile file(path);
    Header header;
    if (std::string problem = ReadHeader(file, header); !problem.empty()) return problem;
    if (header.channels != channels || header.sampleRate != sampleRate)
        return "the file changed format since it was opened";
    return DecodeAll(file, header, out, nonFinite, abandoned);
}

}  // namespace

AudioClip::AudioClip(Private, std::string name, std::filesystem::path source, int channels, int sampleRate,
                     int64_t frames, Storage storage, bool wide)
    : name_(std::move(name)),
      source_(std::move(source)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      storage_(storage),
      format_(storage == Storage::Compact && !wide ? SampleFormat::Int16 : SampleFormat::Float32) {}

AudioClip::~AudioClip() {
    if (decoding_) decoding_->abandoned = true;
    // The mixer holds a reference while a voice plays, so no lease can be open here.
    delete data_.exchange(nullptr);
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& path, Load load, Storage storage) {
    SoundFile file(path);
    Header header;
    if (std::string problem = ReadHeader(file, header); !problem.empty()) {
        DecodeError(path, problem);
        return nullptr;
    }
    if (load == Load::HeaderOnly && header.frames == 0) {
        DecodeError(path, "no audio frames");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(Private{}, path.stem().string(), path, header.channels,
                                            header.sampleRate, header.frames, storage, header.wide);
    if (load == Load::Samples) {
        auto pcm = std::make_unique<Pcm>();
        pcm->data.format = clip->format_;
        size_t nonFinite = 0;
        if (std::string problem = DecodeAll(file, header, pcm->data, nonFinite); !problem.empty()) {
            DecodeError(path, problem);
            return nullptr;
        }
        clip->frames_ = pcm->data.frames;
        clip->WarnNonFinite(nonFinite);
        clip->Publish(std::move(pcm));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> interleaved) {
    if (channels < 1 || channels > kMaxChannels || sampleRate < 1 || sampleRate > kMaxSampleRate) {
        Log::Error("AudioClip: '" + name + "' has an unsupported format (" + std::to_string(channels) +
                   " channels, " + std::to_string(sampleRate) + " Hz)");
        return nullptr;
    }
    if (static_cast<int64_t>(interleaved.size()) > kMaxSamples) {
        Log::Error("AudioClip: '" + name + "' exceeds the length limit");
        return nullptr;
    }
    const int64_t frames = static_cast<int64_t>(interleaved.size()) / channels;
    interleaved.resize(static_cast<size_t>(frames * channels));
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), std::filesystem::path{}, channels,
                                            sampleRate, frames, Storage::Float, true);
    size_t replaced = 0;
    for (float& v : interleaved)
        if (!std::isfinite(v)) {
            v = 0;
            ++replaced;
        }
    clip->WarnNonFinite(replaced);
    auto pcm = std::make_unique<Pcm>();
    pcm->data.floats.assign(interleaved.begin(), interleaved.end());
    pcm->data.frames = frames;
    clip->Publish(std::move(pcm));
    return clip;
}

bool AudioClip::CanDecode(std::string_view extension) {
    std::string wanted(extension);
    if (!wanted.empty() && wanted.front() == '.') wanted.erase(0, 1);
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (wanted.empty()) return false;
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) != 0) continue;
        if (info.extension && wanted == info.extension) return true;
    }
    // libsndfile lists each container under one extension only.
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"ogg", "oga"}, {"opus", "oga"}, {"mp3", "m1a"}, {"mp2", "m1a"}, {"wave", "wav"}, {"aif", "aiff"}};
    for (const auto& [alias, listed] : kAliases) {
        if (wanted == alias) return CanDecode(listed);
    }
    return false;
}

bool AudioClip::LoadSampleData() {
    if (!MakeResident()) return false;
    ++holds_;
    return true;
}

bool AudioClip::MakeResident() {
    if (IsResident()) return true;
    if (decoding_) return AwaitSampleData();
    return Decode();
}

bool AudioClip::LoadSampleDataInBackground(const JobRunner& run) {
    if (IsLoaded()) {
        ++holds_;
        return true;
    }
    if (source_.empty()) {
        Log::Error("AudioClip: '" + name_ +
                   "' was made in memory and cannot be loaded again after unloading");
        return false;
    }
    // The job owns copies of what it reads; if the runner drops it unrun, it still says so, so that
    // nobody waits for it forever.
    struct Job {
        std::shared_ptr<Decoding> state;
        std::filesystem::path path;
        int channels = 0;
        int sampleRate = 0;
        SampleFormat format = SampleFormat::Float32;
        bool ran = false;
        ~Job() {
            if (!ran) state->Finish(nullptr, 0, "the decode was dropped before it ran");
        }
    };
    decoding_ = std::make_shared<Decoding>();
    ++holds_;
    auto job = std::make_shared<Job>();  // built in place: a moved-from copy would report itself dropped
    job->state = decoding_;
    job->path = source_;
    job->channels = channels_;
    job->sampleRate = sampleRate_;
    job->format = format_;
    std::function<void()> work = [job] {
        job->ran = true;
        auto pcm = std::make_unique<Pcm>();
        pcm->data.format = job->format;
        size_t nonFinite = 0;
        std::string problem = DecodeFile(job->path, job->channels, job->sampleRate, pcm->data, nonFinite,
                                         &job->state->abandoned);
        if (!problem.empty()) pcm.reset();
        job->state->Finish(std::move(pcm), nonFinite, std::move(problem));
    };
    job.reset();
    if (run)
        run(std::move(work));
    else
        work();
    return true;
}

bool AudioClip::AwaitSampleData() {
    if (!decoding_) return IsResident();
    const std::shared_ptr<Decoding> state = std::move(decoding_);
    decoding_.reset();
    {
        std::unique_lock lock(state->mutex);
        if (!state->done) {
            const auto start = std::chrono::steady_clock::now();
            state->finished.wait(lock, [&] { return state->done; });
            waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    if (!state->result) {
        DecodeError(source_, state->error);
        return false;
    }
    frames_ = state->result->data.frames;
    WarnNonFinite(state->nonFinite);
    Publish(std::move(state->result));
    return true;
}

void AudioClip::WarnNonFinite(size_t replaced) {
    if (replaced == 0 || warnedNonFinite_) return;
    warnedNonFinite_ = true;
    Log::Warning("AudioClip: '" + (source_.empty() ? name_ : source_.string()) + "' holds " +
                 std::to_string(replaced) + " samples that are not finite numbers; they play as silence");
}

bool AudioClip::Decode() {
    if (source_.empty()) {
        Log::Error("AudioClip: '" + name_ +
                   "' was made in memory and cannot be loaded again after unloading");
        return false;
    }
    auto pcm = std::make_unique<Pcm>();
    pcm->data.format = format_;
    size_t nonFinite = 0;
    if (std::string problem = DecodeFile(source_, channels_, sampleRate_, pcm->data, nonFinite);
        !problem.empty()) {
        DecodeError(source_, problem);
        return false;
    }
    frames_ = pcm->data.frames;
    WarnNonFinite(nonFinite);
    Publish(std::move(pcm));
    return true;
}

void AudioClip::UnloadSampleData() {
    if (holds_ > 1) {
        --holds_;  // another holder still plays it
        return;
    }
    holds_ = 0;
    if (decoding_) {
        decoding_->abandoned = true;  // the job stops at its next chunk and its result is dropped
        decoding_.reset();
    }
    Withdraw();
}

void AudioClip::Withdraw() {
    const Pcm* old = data_.exchange(nullptr);
    if (!old) return;
    // A render block may still be reading: wait for its lease to close (microseconds).
    while (readers_.load() != 0)
        std::this_thread::yield();
    delete old;
}

size_t AudioClip::SampleBytes() const {
    const Pcm* pcm = data_.load();
    return pcm ? pcm->data.Bytes() : 0;
}

uint32_t AudioClip::Generation() const {
    const Pcm* pcm = data_.load();
    return pcm ? pcm->generation : 0;
}

void AudioClip::Publish(std::unique_ptr<Pcm> pcm) {
    ++loads_;
    if (loads_ == 0) loads_ = 1;  // 0 means "unloaded"
    pcm->generation = loads_;
    delete data_.exchange(pcm.release());  // only called while unloaded or at creation: nothing to wait for
}

AudioClip::Samples AudioClip::Acquire() const {
    // Announce the reader before looking at the data; UnloadSampleData withdraws the data before it
    // counts readers. Both sides use sequentially consistent order, so one of them sees the other.
    readers_.fetch_add(1);
    const Pcm* pcm = data_.load();
    if (!pcm) {
        readers_.fetch_sub(1);
        return {};
    }
    return Samples(this, pcm);
}

AudioClip::Samples::~Samples() {
    if (clip_) clip_->readers_.fetch_sub(1);
}

AudioClip::Samples::Samples(Samples&& o) noexcept
    : clip_(std::exchange(o.clip_, nullptr)), pcm_(std::exchange(o.pcm_, nullptr)) {}

AudioClip::SampleFormat AudioClip::Samples::Format() const {
    return pcm_ ? pcm_->data.format : SampleFormat::Float32;
}
const float* AudioClip::Samples::Data() const {
    return pcm_ && pcm_->data.format == SampleFormat::Float32 ? pcm_->data.floats.data() : nullptr;
}
const int16_t* AudioClip::Samples::Shorts() const {
    return pcm_ && pcm_->data.format == SampleFormat::Int16 ? pcm_->data.shorts.data() : nullptr;
}
float AudioClip::Samples::At(int64_t index) const {
    if (!pcm_) return 0;
    const auto i = static_cast<size_t>(index);
    return pcm_->data.format == SampleFormat::Int16 ? static_cast<float>(pcm_->data.shorts[i]) / kInt16Scale
                                                    : pcm_->data.floats[i];
}
int64_t AudioClip::Samples::Frames() const {
    return pcm_ ? pcm_->data.frames : 0;
}
uint32_t AudioClip::Samples::Generation() const {
    return pcm_ ? pcm_->generation : 0;
}

}  // namespace sb
