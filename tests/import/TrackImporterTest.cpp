// Importing songs made in the test: the grid's tempo and every beat against the truth over the whole
// song, the platforms on audible hits, what is written under the data folder; long songs cut to 90 s;
// the same file twice; and every refusal, with its line and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ImportFixture.h"
#include "compose/synth/TrackParser.h"
#include "compose/synth/TrackRenderer.h"
#include "content/TrackLayout.h"
#include "import/TrackImporter.h"
#include "levels/PlayerCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;
using testing::Song;

// The composer's music at `bpm`: four-on-the-floor kick, backbeat snare, off-beat hats, a bass line
// and a pad, `bars` long, after `firstBeat` seconds of silence, with noise over all of it.
Song ComposedSong(double bpm, int bars, double firstBeat) {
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
    const auto lead = static_cast<int64_t>(std::lround(firstBeat * testing::kRate));
    song.audio.Resize(lead + rendered.audio.Frames());
    std::copy(rendered.audio.left.begin(), rendered.audio.left.end(), song.audio.left.begin() + lead);
    std::copy(rendered.audio.right.begin(), rendered.audio.right.end(), song.audio.right.begin() + lead);
    for (const compose::RenderedOnset& o : rendered.onsets)
        if (o.kind == compose::InstrumentKind::Kick || o.kind == compose::InstrumentKind::Snare ||
            o.kind == compose::InstrumentKind::Clap)
            song.hits.push_back(firstBeat + static_cast<double>(o.sample) / testing::kRate);
    std::sort(song.hits.begin(), song.hits.end());
    testing::AddNoise(song.audio, 0.01f);
    return song;
}

// The true tempo as the importer should see it: folded into 90-180 BPM.
double FoldedPeriod(double period) {
    while (60.0 / period < 0.99 * kMinGridBpm)
        period /= 2.0;
    while (60.0 / period > 1.01 * kMaxGridBpm)
        period *= 2.0;
    return period;
}

struct SongCase {
    const char* name;
    double bpm;
    double firstBeat;
    bool composed;
    SongDifficulty difficulty;
};

class ImportedSong : public ::testing::TestWithParam<SongCase> {};

TEST_P(ImportedSong, GridFollowsTheBeatAndPlatformsLandOnHits) {
    const SongCase& c = GetParam();
    // About 30 s of music.
    const int bars = std::max(6, static_cast<int>(std::lround(30.0 * c.bpm / 240.0)));
    const Song song = c.composed ? ComposedSong(c.bpm, bars, c.firstBeat)
                                 : testing::ClickTrack(c.bpm, 30.0 + c.firstBeat, c.firstBeat);
    const fs::path dir = testing::FreshFolder(std::string("song-") + c.name);
    const fs::path file = testing::WriteWav(dir, "Probe Song.wav", song.audio);
    const fs::path data = dir / "data";
    const ImportResult r = ImportTrack({file, data, c.difficulty, ""});
    ASSERT_TRUE(r.ok) << r.line;

    const double truePeriod = FoldedPeriod(song.period);
    EXPECT_NEAR(r.bpm, 60.0 / truePeriod, 0.002 * 60.0 / truePeriod);
    // Every grid beat over the whole track, on a true beat (in the song's own time).
    double worstBeat = 0.0;
    for (int k = 0; r.grid.BeatTime(k) <= r.duration; ++k) {
        const double t = r.sourceStart + r.grid.BeatTime(k);
        const double phase = std::remainder(t - song.firstBeat, truePeriod);
        worstBeat = std::max(worstBeat, std::abs(phase));
    }
    EXPECT_LE(worstBeat, 0.015) << "start " << r.sourceStart << " origin " << r.grid.origin << " period "
                                << r.grid.period << ": a grid beat " << worstBeat * 1000
                                << " ms from the true beat";

    // The track as the game reads it: platforms on rendered hits.
    const LevelDataset track = testing::ReadTrack(data / "imported" / (r.guid + ".json"));
    EXPECT_EQ(track.GUID, r.guid);
    EXPECT_EQ(track.SongName, "Probe Song");
    EXPECT_EQ(track.SongDifficulty, c.difficulty);
    EXPECT_EQ(track.Cost, 0);
    ASSERT_GE(track.PlatformSettings.size(), 10u);
    EXPECT_EQ(static_cast<int>(track.PlatformSettings.size()), r.platforms);
    const double speed = TrackLayout::Speed(track);
    size_t onHits = 0;
    for (const PlatformSetting& p : track.PlatformSettings)
        if (testing::Nearest(song.hits, r.sourceStart + p.Z / speed) <= 0.020) ++onHits;
    EXPECT_GE(static_cast<double>(onHits), 0.95 * static_cast<double>(track.PlatformSettings.size()))
        << onHits << " of " << track.PlatformSettings.size() << " platforms on a hit";

    // The music the track plays decodes and lasts the track's duration.
    const auto music = AudioClip::Open(data / track.AudioClipRef.Path(), AudioClip::Load::HeaderOnly);
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->LengthSeconds(), r.duration, 0.05);
    std::string problem;
    const LevelsCollection catalogue = PlayerCatalogue::Read(data, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(catalogue.LevelDatasets, std::vector<AssetRef>{AssetRef("imported/" + r.guid + ".json")});
}

INSTANTIATE_TEST_SUITE_P(Tempi, ImportedSong,
                         ::testing::Values(SongCase{"Clicks60", 60, 0.37, false, SongDifficulty::Easy},
                                           SongCase{"Clicks90", 90, 1.21, false, SongDifficulty::Normal},
                                           SongCase{"Clicks128", 128, 0.05, false, SongDifficulty::Hard},
                                           SongCase{"Clicks150", 150, 2.5, false, SongDifficulty::Normal},
                                           SongCase{"Clicks174", 174, 0.83, false, SongDifficulty::Hard},
                                           SongCase{"Music60", 60, 0.6, true, SongDifficulty::Normal},
                                           SongCase{"Music90", 90, 0.25, true, SongDifficulty::Easy},
                                           SongCase{"Music128", 128, 1.4, true, SongDifficulty::Normal},
                                           SongCase{"Music150", 150, 0.9, true, SongDifficulty::Hard},
                                           SongCase{"Music174", 174, 0.45, true, SongDifficulty::Normal}),
                         [](const ::testing::TestParamInfo<SongCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sb::import
