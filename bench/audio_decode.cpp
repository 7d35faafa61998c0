// Decoding cost of a full music track: a 90 s stereo 44.1 kHz Ogg Vorbis file (written here first, a
// chord with a little noise so the encoder has real work), opened and decoded into float or 16-bit PCM,
// and the mixer's cost for one device block with several voices.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 90;

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

const std::filesystem::path& TrackPath() {
    static const std::filesystem::path path = [] {
        const auto p = std::filesystem::temp_directory_path() / "skybeat_bench_track.ogg";
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = kRate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* file = sf_open(p.c_str(), SFM_WRITE, &info);
        if (!file) return std::filesystem::path{};
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
        std::vector<float> block(4096 * 2);
        for (int64_t start = 0; start < int64_t{kRate} * kSeconds; start += 4096) {
            for (int i = 0; i < 4096; ++i) {
                const double t = static_cast<double>(start + i) / kRate;
                const double chord = 0.2 * std::sin(2 * std::numbers::pi * 220 * t) +
                                     0.15 * std::sin(2 * std::numbers::pi * 277.18 * t) +
                                     0.1 * std::sin(2 * std::numbers::pi * 329.63 * t);
                block[2 * i] = static_cast<float>(chord) + noise(rng);
                block[2 * i + 1] = static_cast<float>(chord * 0.8) + noise(rng);
            }
            sf_writef_float(file, block.data(), 4096);
        }
        sf_close(file);
        return p;
    }();
    return path;
}

// Arg 1: compact (16-bit) samples, as the asset system keeps music; 0: float samples. Compact runs
// first, so that its peak memory growth is its own.
void BM_DecodeOggTrack(benchmark::State& state) {
    if (TrackPath().empty()) {
        state.SkipWithError("could not write the Ogg track");
        return;
    }
    const auto storage = state.range(0) ? sb::AudioClip::Storage::Compact : sb::AudioClip::Storage::Float;
    const double rssBefore = PeakRssMiB();
    size_t bytes = 0;
    for (auto _ : state) {
        auto clip = sb::AudioClip::Open(TrackPath(), sb::AudioClip::Load::Samples, storage);
        if (!clip) {
            state.SkipWithError("decode failed");
            return;
        }
        bytes = clip->SampleBytes();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["track_s"] = kSeconds;
    state.counters["pcm_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["peak_rss_growth_MiB"] = PeakRssMiB() - rssBefore;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(TrackPath())) / 1024.0;
}
BENCHMARK(BM_DecodeOggTrack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Header-only open, as the asset loader does before the level asks for the data.
void BM_OpenHeaderOnly(benchmark::State& state) {
    if (TrackPath().empty()) {
        state.SkipWithError("could not write the Ogg track");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sb::AudioClip::Open(TrackPath(), sb::AudioClip::Load::HeaderOnly));
}
BENCHMARK(BM_OpenHeaderOnly)->Unit(benchmark::kMicrosecond);

// One 512-frame device block with N looping 44.1 kHz stereo voices resampled to 48 kHz, on float samples
// (generated sounds) or, BM_MixBlockCompact, on 16-bit ones (music).
void MixBlock(benchmark::State& state, std::shared_ptr<sb::AudioClip> clip) {
    if (!clip) {
        state.SkipWithError("no clip");
        return;
    }
    sb::AudioMixer mixer;
    for (int i = 0; i < state.range(0); ++i)
        mixer.Start(clip, 0.1 * i, {.volume = 0.5f, .loop = true});
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
void BM_MixBlock(benchmark::State& state) {
    std::vector<float> pcm(static_cast<size_t>(kRate) * 2 * 2, 0.1f);
    MixBlock(state, sb::AudioClip::FromSamples("loop", 2, kRate, pcm));
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
void BM_MixBlockCompact(benchmark::State& state) {
    static const auto clip =
        TrackPath().empty()
            ? nullptr
            : sb::AudioClip::Open(TrackPath(), sb::AudioClip::Load::Samples, sb::AudioClip::Storage::Compact);
    MixBlock(state, clip);
}
BENCHMARK(BM_MixBlockCompact)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
