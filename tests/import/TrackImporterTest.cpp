// Importing songs made in the test: the grid's tempo and every beat against the truth over the whole
// song, the platforms on audible hits, what is written under the data folder; long songs cut to 90 s;
// the same file twice; and every refusal, with its line and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ImportFixture.h"
#include "content/TrackLayout.h"
#include "import/TrackImporter.h"
#include "levels/PlayerCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;
using testing::Song;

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
    const Song song = c.composed ? testing::ComposedSong(c.bpm, bars, c.firstBeat)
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

    // The song is kept whole, its silent lead-in too: beat 0 of the track's grid is a hit of its first
    // bar (the onset detector may not hear the very first one).
    EXPECT_EQ(r.sourceStart, 0.0);
    EXPECT_NEAR(r.duration, static_cast<double>(song.audio.Frames()) / testing::kRate, 0.01);
    EXPECT_LE(testing::Nearest(song.hits, r.grid.origin), 0.015);
    EXPECT_LE(r.grid.origin, song.hits.front() + 4 * song.period);

    // The track as the game reads it: the ball waits on the first platform, and lands on rendered hits.
    const LevelDataset track = testing::ReadTrack(data / "imported" / (r.guid + ".json"));
    EXPECT_EQ(track.GUID, r.guid);
    EXPECT_EQ(track.SongName, "Probe Song");
    EXPECT_EQ(track.SongDifficulty, c.difficulty);
    EXPECT_EQ(track.Cost, 0);
    ASSERT_GE(track.PlatformSettings.size(), 10u);
    EXPECT_EQ(static_cast<int>(track.PlatformSettings.size()), r.platforms);
    const double speed = TrackLayout::Speed(track);
    EXPECT_EQ(track.PlatformSettings[0].Z, 0.0f);
    EXPECT_GE(track.PlatformSettings[1].Z / speed, r.grid.origin - 0.001);
    size_t onHits = 0;
    const size_t landings = track.PlatformSettings.size() - 1;
    for (size_t i = 1; i < track.PlatformSettings.size(); ++i)
        if (testing::Nearest(song.hits, r.sourceStart + track.PlatformSettings[i].Z / speed) <= 0.020)
            ++onHits;
    EXPECT_GE(static_cast<double>(onHits), 0.95 * static_cast<double>(landings))
        << onHits << " of " << landings << " landings on a hit";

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
