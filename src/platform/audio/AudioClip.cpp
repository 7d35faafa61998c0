#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

namespace sb {

struct AudioClip::Pcm {
    std::vector<float> samples;
    int64_t frames = 0;
    uint32_t generation = 0;
};

namespace {

struct Header {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    bool exactLength = true;  // false where the container only estimates its length (MPEG streams)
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

// Checks what the header claims before anything is allocated from it.
bool ReadHeader(const std::filesystem::path& path, const SoundFile& file, Header& out) {
    if (!file.Get()) {
        DecodeError(path, sf_strerror(nullptr));
        return false;
    }
    const SF_INFO& info = file.Info();
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
        DecodeError(path, "unsupported channel count " + std::to_string(info.channels));
        return false;
    }
    if (info.samplerate < 1 || info.samplerate > AudioClip::kMaxSampleRate) {
        DecodeError(path, "unsupported sample rate " + std::to_string(info.samplerate));
        return false;
    }
    if (info.frames < 0 || info.frames > AudioClip::kMaxSamples / info.channels) {
        DecodeError(path, "declared length of " + std::to_string(info.frames) + " frames is out of range");
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = info.samplerate;
    out.frames = info.frames;
    out.exactLength = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
    return true;
}

// Decodes every frame. A file that yields fewer frames than it declares, or reports a read error, is
// refused: a damaged track must not play as a shorter one. (MPEG streams only estimate their length,
// so for them the decoded count is the length.)
bool DecodeAll(const std::filesystem::path& path, const SoundFile& file, const Header& header,
               std::vector<float>& samples, int64_t& frames) {
    constexpr sf_count_t kChunkFrames = 16384;
    samples.clear();
    samples.reserve(static_cast<size_t>(header.frames * header.channels));
    frames = 0;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * header.channels));
    while (true) {
        const sf_count_t got = sf_readf_float(file.Get(), chunk.data(), kChunkFrames);
        if (got <= 0) break;
        if ((frames + got) * header.channels > AudioClip::kMaxSamples) {
            DecodeError(path, "decoded data exceeds the length limit");
            return false;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * header.channels);
        frames += got;
    }
    if (sf_error(file.Get()) != SF_ERR_NO_ERROR) {
        DecodeError(path, sf_strerror(file.Get()));
        return false;
    }
    if (header.exactLength && frames < header.frames) {
        DecodeError(path, "truncated: " + std::to_string(frames) + " of " + std::to_string(header.frames) +
                              " frames decoded");
        return false;
    }
    if (frames == 0) {
        DecodeError(path, "no audio frames");
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(Private, std::string name, std::filesystem::path source, int channels, int sampleRate,
                     int64_t frames)
    : name_(std::move(name)),
      source_(std::move(source)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames) {}

AudioClip::~AudioClip() {
    // The mixer holds a reference while a voice plays, so no lease can be open here.
    delete data_.exchange(nullptr);
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& path, Load load) {
    SoundFile file(path);
    Header header;
    if (!ReadHeader(path, file, header)) return nullptr;
    std::vector<float> samples;
    int64_t frames = header.frames;
    if (load == Load::Samples && !DecodeAll(path, file, header, samples, frames)) return nullptr;
    if (load == Load::HeaderOnly && frames == 0) {
        DecodeError(path, "no audio frames");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(Private{}, path.stem().string(), path, header.channels,
                                            header.sampleRate, frames);
    if (load == Load::Samples) {
        clip->Sanitize(samples);
        clip->Publish(std::move(samples), frames);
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
                                            sampleRate, frames);
    clip->Sanitize(interleaved);
    clip->Publish(std::move(interleaved), frames);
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
    return IsLoaded() || Decode();
}

void AudioClip::Sanitize(std::vector<float>& samples) {
    size_t replaced = 0;
    for (float& v : samples)
        if (!std::isfinite(v)) {
            v = 0;
            ++replaced;
        }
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
    SoundFile file(source_);
    Header header;
    if (!ReadHeader(source_, file, header)) return false;
    if (header.channels != channels_ || header.sampleRate != sampleRate_) {
        DecodeError(source_, "the file changed format since it was opened");
        return false;
    }
    std::vector<float> samples;
    int64_t frames = 0;
    if (!DecodeAll(source_, file, header, samples, frames)) return false;
    frames_ = frames;
    Sanitize(samples);
    Publish(std::move(samples), frames);
    return true;
}

void AudioClip::UnloadSampleData() {
    if (holds_ > 1) {
        --holds_;  // another holder still plays it
        return;
    }
    holds_ = 0;
    const Pcm* old = data_.exchange(nullptr);
    if (!old) return;
    // A render block may still be reading: wait for its lease to close (microseconds).
    while (readers_.load() != 0)
        std::this_thread::yield();
    delete old;
}

size_t AudioClip::SampleBytes() const {
    const Pcm* pcm = data_.load();
    return pcm ? pcm->samples.capacity() * sizeof(float) : 0;
}

uint32_t AudioClip::Generation() const {
    const Pcm* pcm = data_.load();
    return pcm ? pcm->generation : 0;
}

void AudioClip::Publish(std::vector<float> samples, int64_t frames) {
    ++loads_;
    if (loads_ == 0) loads_ = 1;  // 0 means "unloaded"
    samples.shrink_to_fit();
    auto* pcm = new Pcm{std::move(samples), frames, loads_};
    delete data_.exchange(pcm);  // only called while unloaded or at creation: nothing to wait for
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

const float* AudioClip::Samples::Data() const {
    return pcm_ ? pcm_->samples.data() : nullptr;
}
int64_t AudioClip::Samples::Frames() const {
    return pcm_ ? pcm_->frames : 0;
}
uint32_t AudioClip::Samples::Generation() const {
    return pcm_ ? pcm_->generation : 0;
}

}  // namespace sb
