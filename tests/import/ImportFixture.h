// Songs made in the test for the importer: click tracks and the composer's rendered music at a known
// tempo, with a lead-in before the first beat and a bed of noise, written as WAV files to scratch
// space; the true beat and hit times to compare the imported track with; and reading back what an
// import wrote.
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compose/synth/AudioEncoder.h"
#include "compose/synth/StereoBuffer.h"
#include "gameplay/LevelDataset.h"
#include "platform/assets/JsonReader.h"
#include "support/TestScratch.h"

namespace sb::import::testing {

struct Song {
    compose::StereoBuffer audio;
    double firstBeat = 0.0;    // seconds
    double period = 0.5;       // seconds per true beat
    std::vector<double> hits;  // percussive hits, seconds
};

constexpr int kRate = 44100;

// A fresh folder under the process's scratch space.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path dir = sb::test::ScratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Deterministic white noise (xorshift), added at `level` (linear amplitude).
inline void AddNoise(compose::StereoBuffer& audio, float level, uint32_t seed = 12345) {
    uint32_t s = seed;
    auto next = [&] {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(s) / 4294967295.0f * 2.0f - 1.0f;
    };
    for (int64_t i = 0; i < audio.Frames(); ++i) {
        audio.left[static_cast<size_t>(i)] += level * next();
        audio.right[static_cast<size_t>(i)] += level * next();
    }
}

// A click (a 2 kHz tone with a noise attack, decaying over ~30 ms) at `seconds`; accented ones louder.
inline void AddClick(compose::StereoBuffer& audio, double seconds, float gain) {
    const auto at = static_cast<int64_t>(std::lround(seconds * kRate));
    uint32_t s = static_cast<uint32_t>(at) | 1u;
    for (int64_t i = 0; i < kRate / 20 && at + i < audio.Frames(); ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        const double t = static_cast<double>(i) / kRate;
        const double env = std::exp(-t / 0.012);
        const double noise = (static_cast<double>(s) / 4294967295.0 * 2.0 - 1.0) * std::exp(-t / 0.002);
        const auto v = static_cast<float>(gain * env * (0.6 * std::sin(2 * M_PI * 2000 * t) + 0.4 * noise));
        audio.left[static_cast<size_t>(at + i)] += v;
        audio.right[static_cast<size_t>(at + i)] += v;
    }
}

// Clicks on every beat (the first of each bar louder) from `firstBeat` to the end of `seconds`.
inline Song ClickTrack(double bpm, double seconds, double firstBeat, float noise = 0.02f) {
    Song song;
    song.audio.Resize(static_cast<int64_t>(seconds * kRate));
    song.firstBeat = firstBeat;
    song.period = 60.0 / bpm;
    for (int k = 0; firstBeat + k * song.period < seconds - 0.1; ++k) {
        const double t = firstBeat + k * song.period;
        AddClick(song.audio, t, k % 4 == 0 ? 0.8f : 0.5f);
        song.hits.push_back(t);
    }
    AddNoise(song.audio, noise);
    return song;
}

inline std::filesystem::path WriteWav(const std::filesystem::path& dir, const std::string& name,
                                      const compose::StereoBuffer& audio) {
    const std::vector<uint8_t> bytes = compose::EncodeWav16(audio, kRate);
    const std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline LevelDataset ReadTrack(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto json = ParseJson(text, file.string());
    auto level = LevelDataset::FromJson(json.Value(), AssetSource{file.string(), "track"});
    return level.Value();
}

// Distance (seconds) from `t` to the nearest of the sorted `times`.
inline double Nearest(const std::vector<double>& times, double t) {
    auto next = std::lower_bound(times.begin(), times.end(), t);
    double best = 1e9;
    if (next != times.end()) best = *next - t;
    if (next != times.begin()) best = std::min(best, t - *std::prev(next));
    return best;
}

}  // namespace sb::import::testing
