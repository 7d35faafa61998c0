// The music and sounds the game ships: every track description has its audio and beats file, the set
// covers the tempo range and fits the size budget, and the accents the beats file promises are heard
// in the audio, on the grid, within 2 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "OnsetDetector.h"
#include "compose/synth/AudioEncoder.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"

namespace sb::compose {
namespace {
namespace fs = std::filesystem;

const fs::path kAssets = SKYBEAT_TEST_ASSETS;
const fs::path kTracks = kAssets.parent_path() / "tools" / "compose" / "tracks";

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<TrackDescription> CommittedTracks() {
    std::vector<TrackDescription> tracks;
    for (const auto& entry : fs::directory_iterator(kTracks))
        if (entry.path().extension() == ".json") tracks.push_back(LoadTrackDescription(entry.path()));
    std::sort(tracks.begin(), tracks.end(), [](auto& a, auto& b) { return a.bpm < b.bpm; });
    return tracks;
}

nlohmann::json Beats(const TrackDescription& track) {
    std::ifstream in(kAssets / "Music" / (track.name + ".beats.json"));
    return nlohmann::json::parse(in);
}

TEST(CommittedMusic, TheTrackSetSpansTheTempoRangeInDistinctStyles) {
    const std::vector<TrackDescription> tracks = CommittedTracks();
    ASSERT_GE(tracks.size(), 8u);
    std::set<std::string> titles, styles;
    for (const TrackDescription& t : tracks) {
        EXPECT_GE(t.bpm, 90.0) << t.name;
        EXPECT_LE(t.bpm, 170.0) << t.name;
        titles.insert(t.title);
        styles.insert(t.style);
    }
    EXPECT_LE(tracks.front().bpm, 95.0);
    EXPECT_GE(tracks.back().bpm, 165.0);
    EXPECT_EQ(titles.size(), tracks.size());
    EXPECT_EQ(styles.size(), tracks.size());
}

TEST(CommittedMusic, EveryTrackHasItsAudioAndBeatsFileInAgreement) {
    uintmax_t totalBytes = 0;
    for (const TrackDescription& t : CommittedTracks()) {
        SCOPED_TRACE(t.name);
        const fs::path audioFile = kAssets / "Music" / (t.name + ".ogg");
        ASSERT_TRUE(fs::exists(audioFile));
        totalBytes += fs::file_size(audioFile);
        const DecodedAudio audio = DecodeAudio(ReadBytes(audioFile));
        EXPECT_EQ(audio.sampleRate, 44100);
        EXPECT_EQ(audio.channels, 2);
        const double seconds = static_cast<double>(audio.audio.Frames()) / audio.sampleRate;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 95.0);

        const nlohmann::json beats = Beats(t);
        EXPECT_EQ(beats["audio"], t.name + ".ogg");
        EXPECT_DOUBLE_EQ(beats["bpm"].get<double>(), t.bpm);
        EXPECT_DOUBLE_EQ(beats["offset"].get<double>(), 0.0);
        EXPECT_EQ(beats["beats"].get<int>(), t.TotalBeats());
        EXPECT_EQ(beats["frames"].get<int64_t>(), audio.audio.Frames());
        // Every beat of the grid lies inside the audio.
        EXPECT_LT((t.TotalBeats() - 1) * 60.0 / t.bpm, seconds);
        EXPECT_FALSE(beats["accents"].empty());
    }
    EXPECT_LT(totalBytes, 20u * 1024 * 1024);
}

TEST(CommittedMusic, TheBeatsFilesAccentsAreHeardOnTheGrid) {
    // Each drum rendered on its own (with its own echo and reverb), so one drum's tail does not hide
    // another's attack: every accent the beats file lists for it is heard within 2 ms of its step
    // (the detector may place a clap that follows another while its darkened, narrow-band tail
    // still swells up to 2 ms early),
    // and everything heard in the stem lies on the grid.
    constexpr double kStemTolerance = 0.002;
    for (const TrackDescription& t : CommittedTracks()) {
        const nlohmann::json beats = Beats(t);
        const double stepSeconds = 15.0 / t.bpm;
        for (const Instrument& i : t.instruments) {
            const char* list = i.kind == InstrumentKind::Kick ? "kickSteps"
                               : i.kind == InstrumentKind::Snare || i.kind == InstrumentKind::Clap
                                   ? "snareSteps"
                                   : nullptr;
            if (!list) continue;
            SCOPED_TRACE(t.name + " " + i.name);
            RenderOptions options;
            options.only = {i.name};
            options.master = false;  // a stem alone, not levelled and limited as a whole track
            const RenderedTrack stem = RenderTrack(t, options);
            const std::vector<int64_t> onsets = testing::DetectOnsets(stem.audio, kSampleRate);
            for (int64_t sample : onsets) {
                const double time = static_cast<double>(sample) / kSampleRate;
                EXPECT_LE(std::fabs(time - std::round(time / stepSeconds) * stepSeconds), kStemTolerance)
                    << "onset at " << time;
            }
            // This instrument's own accents; the list also holds the other drums of its kind.
            std::set<int64_t> own;
            for (const RenderedOnset& o : stem.onsets)
                own.insert(o.step);
            for (const auto& s : beats[list]) {
                const int64_t step = s.get<int64_t>();
                if (!own.count(step)) continue;
                const double time = step * stepSeconds;
                const bool heard = std::any_of(onsets.begin(), onsets.end(), [&](int64_t at) {
                    return std::fabs(static_cast<double>(at) / kSampleRate - time) <= kStemTolerance;
                });
                EXPECT_TRUE(heard) << "accent at step " << step << " (" << time << " s) not heard";
            }
        }
    }
}

TEST(CommittedSounds, EveryGameSoundIsAShortStereoClip) {
    for (const char* name : {"UI", "Buy", "Star", "Win", "Shop", "Coin"}) {
        SCOPED_TRACE(name);
        const fs::path file = kAssets / "Sounds" / (std::string(name) + ".wav");
        ASSERT_TRUE(fs::exists(file));
        const DecodedAudio sound = DecodeAudio(ReadBytes(file));
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_EQ(sound.channels, 2);
        EXPECT_GT(sound.audio.Frames(), 0);
        EXPECT_LE(sound.audio.Frames(), 3 * 44100);
        float peak = 0.0f;
        for (float x : sound.audio.left)
            peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.1f);
    }
}

}  // namespace
}  // namespace sb::compose
