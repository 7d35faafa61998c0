// Songs made in the test for the importer: click tracks and the composer's rendered music at a known
// tempo, with a lead-in before the first beat and a bed of noise, written as WAV files to scratch
// space; the true beat and hit times to compare the imported track with; and reading back what an
// import wrote.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compose/synth/AudioEncoder.h"
#include "compose/synth/StereoBuffer.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"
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

// The composer's music at `bpm`: four-on-the-floor kick, backbeat snare, off-beat hats, a bass line
// and a pad, `bars` long, after `firstBeat` seconds of silence, with noise over all of it.
inline Song ComposedSong(double bpm, int bars, double firstBeat) {
    char bpmText[32];
    std::snprintf(bpmText, sizeof bpmText, "%g", bpm);
    const std::string text = std::string(R"({
      "name": "ImportProbe", "title": "Import Probe", "style": "test", "bpm": )") +
                             bpmText + R"(,
      "timeSignature": "4/4", "tail": 0.5,
      "master": {"reverbSize": 0.3, "reverbDamp": 0.7},
      "instruments": {
        "kick": {"volume": 0.8, "pitch": 55, "punch": 200, "decay": 0.12, "click": 0.4, "drive": 2},
        "snare": {"volume": 0.5, "pitch": 220, "decay": 0.08, "noise": 0.9},
        "hat": {"volume": 0.08, "decay": 0.02, "metal": 0.3},
        "bass": {"wave": "saw", "volume": 0.4, "sub": 0.3, "attack": 0.005, "decay": 0.2, "sustain": 0.7, "release": 0.05, "gate": 0.8},
        "pad": {"wave": "saw", "volume": 0.08, "voices": 2, "attack": 0.2, "decay": 0.5, "sustain": 0.7, "release": 0.4, "cutoff": 1800}
      },
      "patterns": {
        "kick": {"a": "x...x...x...x..."},
        "snare": {"a": "....x.......x..."},
        "hat": {"a": "..x...x...x...x."},
        "bass": {"a": "A1 . A2 . G1 . G2 . F1 . F2 . E1 . E2 ."},
        "pad": {"a": "A3+C4+E4"}
      },
      "sections": [{"name": "main", "bars": )" +
                             std::to_string(bars) + R"(,
                    "play": {"kick": "a", "snare": "a", "hat": "a", "bass": "a", "pad": "a"}}]
    })";
    const compose::RenderedTrack rendered =
        compose::RenderTrack(compose::ParseTrackDescription(text, "ImportProbe.json"));
    Song song;
    song.firstBeat = firstBeat;
    song.period = 60.0 / bpm;
    const auto lead = static_cast<int64_t>(std::lround(firstBeat * kRate));
    song.audio.Resize(lead + rendered.audio.Frames());
    std::copy(rendered.audio.left.begin(), rendered.audio.left.end(), song.audio.left.begin() + lead);
    std::copy(rendered.audio.right.begin(), rendered.audio.right.end(), song.audio.right.begin() + lead);
    for (const compose::RenderedOnset& o : rendered.onsets)
        if (o.kind == compose::InstrumentKind::Kick || o.kind == compose::InstrumentKind::Snare ||
            o.kind == compose::InstrumentKind::Clap)
            song.hits.push_back(firstBeat + static_cast<double>(o.sample) / kRate);
    std::sort(song.hits.begin(), song.hits.end());
    AddNoise(song.audio, 0.01f);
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
