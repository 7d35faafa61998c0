// Songs that cannot make a track are refused with one line naming why, and leave the data folder
// untouched; the same file imported twice keeps one track.
#include <gtest/gtest.h>

#include <functional>

#include "ImportFixture.h"
#include "import/TrackImporter.h"
#include "levels/PlayerCatalogue.h"

namespace sb::import {
namespace {

namespace fs = std::filesystem;

// One bad song. The name becomes part of the folder and of the test's name, so it must be unique
// and hold only characters allowed there. make gets the fresh folder and returns the path to
// import, which need not exist. line is the reason alone, without the "cannot import" prefix and
// file name.
struct Refusal {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    const char* line;
};

// The file name is fixed, so a second call in the same folder overwrites the first song.
fs::path Wav(const fs::path& dir, const compose::StereoBuffer& audio) {
    return testing::WriteWav(dir, "song.wav", audio);
}

// Hits at irregular times over noise: no tempo holds them.
compose::StereoBuffer Scattered() {
    // 30 s is above the 20 s minimum, so the length cannot be what gets this song refused.
    compose::StereoBuffer audio(static_cast<int64_t>(30.0 * testing::kRate));
    // A fixed seed gives the same hits on every run. It must not be zero, since xorshift never
    // leaves zero.
    uint32_t s = 99;
    double t = 0.3;
    while (t < 29.0) {
        testing::AddClick(audio, t, 0.8f);
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        // The gaps vary between 0.15 s and 1.35 s.
        t += 0.15 + 1.2 * (static_cast<double>(s) / 4294967295.0);
    }
    testing::AddNoise(audio, 0.05f);
    return audio;
}

class RefusedSong : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedSong, OneLineAndNothingWritten) {
    const fs::path dir = testing::FreshFolder(std::string("refused-") + GetParam().name);
    const fs::path file = GetParam().make(dir);
    // The data folder is named but not created, so its absence after the import shows that nothing
    // was written.
    const fs::path data = dir / "data";
    const ImportResult r = ImportTrack({file, data, SongDifficulty::Normal, ""});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, "cannot import " + file.filename().string() + ": " + GetParam().line);
    EXPECT_FALSE(fs::exists(data));
}

INSTANTIATE_TEST_SUITE_P(
    Songs, RefusedSong,
    ::testing::Values(
        Refusal{"Short", [](const fs::path& d) { return Wav(d, testing::ClickTrack(120, 12.0, 0.2).audio); },
                "the song lasts 12.0 s; a track needs at least 20 s"},
        Refusal{"Silence",
                [](const fs::path& d) { return Wav(d, compose::StereoBuffer(30 * testing::kRate)); },
                "the song is silent"},
        Refusal{"NotAudio",
                [](const fs::path& d) {
                    // The temporary stream closes at the end of this statement, so the text is on
                    // disk before the import reads it.
                    std::ofstream(d / "notes.mp3") << "these are not the droids";
                    return d / "notes.mp3";
                },
                "the file does not decode as audio"},
        Refusal{"Missing", [](const fs::path& d) { return d / "absent.ogg"; }, "the file cannot be read"},
        Refusal{"NoSteadyBeat", [](const fs::path& d) { return Wav(d, Scattered()); },
                "no steady beat found"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(ImportTwice, TheSameFileReplacesItsTrack) {
    const fs::path dir = testing::FreshFolder("twice");
    const fs::path file = Wav(dir, testing::ClickTrack(128, 24.0, 0.4).audio);
    const fs::path data = dir / "data";
    const ImportResult first = ImportTrack({file, data, SongDifficulty::Easy, "First"});
    ASSERT_TRUE(first.ok) << first.line;
    // Only the difficulty and the title differ from the first import, so the equal GUIDs below
    // show that neither takes part in the identity.
    const ImportResult second = ImportTrack({file, data, SongDifficulty::Hard, "Second"});
    ASSERT_TRUE(second.ok) << second.line;
    EXPECT_EQ(first.guid, second.guid);
    std::string problem;
    const LevelsCollection catalogue = PlayerCatalogue::Read(data, problem);
    // The catalogue holds one reference, relative to the data folder, to a file named after the
    // GUID.
    EXPECT_EQ(catalogue.LevelDatasets, std::vector<AssetRef>{AssetRef("imported/" + first.guid + ".json")});
    // The stored track carries the second import's title and difficulty, so it was replaced and
    // not merely kept.
    const LevelDataset track = testing::ReadTrack(data / "imported" / (first.guid + ".json"));
    EXPECT_EQ(track.SongName, "Second");
    EXPECT_EQ(track.SongDifficulty, SongDifficulty::Hard);
    // A different file is a different track.
    const fs::path other = testing::WriteWav(dir, "other.wav", testing::ClickTrack(100, 24.0, 0.4).audio);
    const ImportResult third = ImportTrack({other, data, SongDifficulty::Normal, ""});
    ASSERT_TRUE(third.ok) << third.line;
    EXPECT_NE(third.guid, first.guid);
    EXPECT_EQ(PlayerCatalogue::Read(data, problem).LevelDatasets.size(), 2u);
}

TEST(ImportLongSong, CutToItsStrongest90Seconds) {
    // 110 s: quiet clicks, then a loud stretch from 15 s on.
    testing::Song song = testing::ClickTrack(120, 110.0, 0.5);
    // Both clicks and noise drop to 0.3 of their level here. The loud rest lasts 95 s, enough to
    // hold a whole 90 s cut.
    for (size_t i = 0; i < static_cast<size_t>(15 * testing::kRate); ++i)
        song.audio.left[i] *= 0.3f, song.audio.right[i] *= 0.3f;
    const fs::path dir = testing::FreshFolder("long");
    const ImportResult r = ImportTrack({Wav(dir, song.audio), dir / "data", SongDifficulty::Normal, "Long"});
    ASSERT_TRUE(r.ok) << r.line;
    EXPECT_LE(r.duration, 90.0);
    EXPECT_GE(r.duration, 85.0);
    // The cut may begin up to a second before the loud stretch, but not well inside the quiet
    // part.
    EXPECT_GE(r.sourceStart, 14.0);
    // 0.24 is 0.2 % of 120 BPM.
    EXPECT_NEAR(r.bpm, 120.0, 0.24);
    // The compared start is 16 characters long, counting the quotes and the colon; what follows is
    // left open.
    EXPECT_EQ(r.line.substr(0, 16), "imported \"Long\":");
}

}  // namespace
}  // namespace sb::import
