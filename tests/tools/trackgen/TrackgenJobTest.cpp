// The tool's run over a repository: bad descriptions are reported with their file and field, a
// written catalogue checks clean, a changed or stray file is caught, and the committed assets/Levels
// are exactly what a fresh generation gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BeatSheetFixture.h"
#include "support/TestScratch.h"
#include "trackgen/gen/TrackgenJob.h"

namespace sb::trackgen {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Creates missing folders and replaces an existing file. Binary mode keeps line ends as given,
// which matters because the tool's output is compared byte for byte. The stream is a temporary, so
// the file is closed before the next statement reads it.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A valid description to start from; tests change single fields, so a reported problem can be
// traced to that change.
json TrackDescription() {
    return {{"music", "Fixture"}, {"difficulty", "Normal"},     {"speedScale", 4}, {"paymentMode", "Coins"},
            {"cost", 0},          {"style", "Styles/Test.json"}};
}

// A small repository: two tracks over one beat grid.
class TrackgenRepo : public ::testing::Test {
protected:
    // Each test gets its own folder, named after it. It is emptied first, since levels left by an
    // earlier run could be reported as stray or make a refused run look as if it had written
    // something.
    void SetUp() override {
        root_ = sb::test::ScratchRoot() / "trackgen" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        WriteText(root_ / "assets/Music/Fixture.beats.json",
                  layout::testing::BeatSheetJson(120, layout::testing::StandardSections()).dump());
        WriteText(root_ / "tools/trackgen/catalogue.json", json{{"tracks", {"First", "Second"}}}.dump());
        WriteText(root_ / "tools/trackgen/tracks/First.json", TrackDescription().dump());
        // The second track differs in difficulty and payment but shares the music, so a fault in
        // the beat grid affects both.
        json second = TrackDescription();
        second["difficulty"] = "Hard";
        second["paymentMode"] = "RWs";
        second["cost"] = 2;
        WriteText(root_ / "tools/trackgen/tracks/Second.json", second.dump());
    }
    TrackgenPaths Paths() const { return TrackgenPaths::UnderRoot(root_); }

    fs::path root_;
};

TEST_F(TrackgenRepo, WrittenFilesCheckCleanAndChangesAreCaught) {
    TrackgenResult written = RunTrackgen(Paths(), TrackgenMode::Write);
    ASSERT_TRUE(written.Ok()) << written.problems.front();
    // Two tracks and the collection that lists them.
    ASSERT_EQ(written.files.size(), 3u);
    // Fixes the exact text: catalogue order, two-space indent and a newline at the end.
    EXPECT_EQ(ReadText(root_ / "assets/Levels/LevelsCollection.json"),
              "{\n  \"LevelDatasets\": [\n    \"Levels/First.json\",\n    \"Levels/Second.json\"\n  ]\n}\n");
    EXPECT_TRUE(RunTrackgen(Paths(), TrackgenMode::Check).Ok());

    // A trailing space leaves the JSON's meaning unchanged, so only a comparison of bytes can
    // notice it.
    WriteText(root_ / "assets/Levels/Second.json", ReadText(root_ / "assets/Levels/Second.json") + " ");
    WriteText(root_ / "assets/Levels/Stray.json", "{}");
    TrackgenResult checked = RunTrackgen(Paths(), TrackgenMode::Check);
    // Fatal because both entries are indexed below. Changed files are expected before stray ones.
    ASSERT_EQ(checked.problems.size(), 2u);
    EXPECT_EQ(checked.problems[0], "Levels/Second.json differs from a fresh generation");
    EXPECT_NE(checked.problems[1].find("Levels/Stray.json is not produced by trackgen"), std::string::npos);
}

// The null holds its place in the list, so "Second" stays at index 2 instead of moving up to 1.
// The collection is taken as the last generated file.
TEST_F(TrackgenRepo, AnEmptySlotStaysInTheCatalogue) {
    WriteText(root_ / "tools/trackgen/catalogue.json", json{{"tracks", {"First", nullptr, "Second"}}}.dump());
    TrackgenResult r = GenerateAll(Paths());
    ASSERT_TRUE(r.Ok());
    EXPECT_NE(r.files.back().text.find("\"Levels/First.json\",\n    null,\n"), std::string::npos);
}

struct BadInput {
    const char* name;
    const char* file;  // relative to the repository root
    const char* key;   // field to replace (nullptr: replace the whole file with `value`)
    // With a key, null removes the field and anything else replaces or adds it. Without a key it
    // must be a string, the raw text of the file.
    json value;
    const char* expected;  // start of the problem line
};

// Inherits the repository set-up, so each case breaks a fresh, valid copy.
class TrackgenBadInput : public TrackgenRepo, public ::testing::WithParamInterface<BadInput> {};

TEST_P(TrackgenBadInput, IsReportedWithFileAndFieldAndNothingIsWritten) {
    const BadInput& c = GetParam();
    const fs::path file = root_ / c.file;
    if (c.key) {
        json j = json::parse(ReadText(file));
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        WriteText(file, j.dump());
    } else {
        // Written as a plain string, because dump() would quote and escape it into valid JSON.
        WriteText(file, c.value.get<std::string>());
    }
    TrackgenResult r = RunTrackgen(Paths(), TrackgenMode::Write);
    // A broken beat grid is reported for each of the two tracks laid over it.
    ASSERT_EQ(r.problems.size(), std::string(c.file).starts_with("assets/") ? 2u : 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(r.problems[0].rfind(c.expected, 0), 0u) << r.problems[0];
    // One bad track is enough to hold back the collection, even when the other track is good.
    EXPECT_FALSE(fs::exists(root_ / "assets/Levels/LevelsCollection.json"));
}

// Keys are case-sensitive, so "speedscale" is added beside the correct field and has to be refused
// as unknown. Missing beats are reported under the music's path, not the track's. The fixture's
// sections add up to 16 + 48 + 16 + 48 = 128 beats, which 1000 contradicts. The case names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackgenBadInput,
    ::testing::Values(
        BadInput{"unknown_difficulty", "tools/trackgen/tracks/First.json", "difficulty", "Insane",
                 "tracks/First.json: difficulty: expected one of Easy (0), Normal (1), Hard (2)"},
        BadInput{"speed_scale_zero", "tools/trackgen/tracks/Second.json", "speedScale", 0,
                 "tracks/Second.json: speedScale: expected an integer from 1 to 64"},
        BadInput{"music_with_folder", "tools/trackgen/tracks/First.json", "music", "../Fixture",
                 "tracks/First.json: music: expected the music's file stem"},
        BadInput{"misspelt_field", "tools/trackgen/tracks/First.json", "speedscale", 4,
                 "tracks/First.json: "},
        BadInput{"missing_beats", "tools/trackgen/tracks/First.json", "music", "Silence",
                 "Music/Silence.beats.json: "},
        BadInput{"beats_not_json", "assets/Music/Fixture.beats.json", nullptr, "{\"bpm\": 120,",
                 "Music/Fixture.beats.json: "},
        BadInput{"beats_zero_bpm", "assets/Music/Fixture.beats.json", "bpm", 0,
                 "Music/Fixture.beats.json: bpm: expected a number from 20 to 400"},
        BadInput{"beats_section_gap", "assets/Music/Fixture.beats.json", "beats", 1000,
                 "Music/Fixture.beats.json: beats: expected the sections' total of 128"},
        BadInput{"track_listed_twice", "tools/trackgen/catalogue.json", "tracks",
                 json{"First", "Second", "First"}, "catalogue.json: tracks: \"First\" is listed twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommittedLevels, MatchAFreshGeneration) {
    // The repository root is the folder that holds the assets.
    const fs::path root = fs::path(SKYBEAT_TEST_ASSETS).parent_path();
    TrackgenResult r = RunTrackgen(TrackgenPaths::UnderRoot(root), TrackgenMode::Check);
    // Each problem becomes its own failure, so one run lists every file that is out of date.
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    // Without a minimum, an empty catalogue with no levels could pass.
    EXPECT_GE(r.files.size(), 9u) << "at least eight tracks and the catalogue";
}

}  // namespace
}  // namespace sb::trackgen
