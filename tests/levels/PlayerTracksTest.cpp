// The player's own tracks (imported/catalogue.json in the data folder) join the catalogue after the
// shipped ones; a damaged catalogue or a bad entry of it is reported and left out, and the shipped
// tracks still play.
#include <gtest/gtest.h>

#include "levels/StartupFixture.h"
#include "platform/core/Log.h"

namespace sb::testing {
namespace {

namespace fs = std::filesystem;

class PlayerTracks : public StartupFixture {
protected:
    fs::path Folder() { return data() / PlayerCatalogue::kFolder; }
    // A track asset in the player's folder, in the shipped tracks' format.
    void WritePlayerTrack(const std::string& guid) {
        WriteTrack(guid);
        fs::create_directories(Folder());
        fs::rename(assets() / TrackFile(guid), Folder() / (guid + ".json"));
    }
    void WritePlayerCatalogue(const std::string& text) {
        fs::create_directories(Folder());
        std::ofstream(Folder() / PlayerCatalogue::kFileName) << text;
    }
    std::vector<std::string> Guids() {
        std::vector<std::string> guids;
        for (const LevelDatasetPtr& d : levels()->LevelDatasets())
            guids.push_back(d ? d->GUID : "-");
        return guids;
    }
};

// The player's tracks are open from the start: the progress runs through the shipped tracks alone,
// and the loop over the open catalogue plays the player's after them.
struct PlayerTrackChoice {
    const char* what;
    std::vector<std::string> opened;  // shipped GUIDs stored as open
    int loopIndex;                    // stored "LEVEL_INDEX", -1 for none
    const char* chosen;
    int32_t levelIndex;
};

class PlayerTracksChoice : public PlayerTracks, public ::testing::WithParamInterface<PlayerTrackChoice> {};

TEST_P(PlayerTracksChoice, OpenFromTheStartAndLoopedAfterTheShippedOnes) {
    const PlayerTrackChoice& c = GetParam();
    WriteCatalogue({"a", "b"});
    WritePlayerTrack("p");
    WritePlayerCatalogue(R"({"LevelDatasets": ["imported/p.json"]})");
    SeedPrefs([&](PreferencesStore& s) {
        for (const std::string& guid : c.opened)
            s.SetInt(guid, 1);
        if (c.loopIndex >= 0) s.SetInt("LEVEL_INDEX", c.loopIndex);
    });
    Start();
    ASSERT_TRUE(StepUntil([&] { return levels() && levels()->CurrentLevelDataset(); })) << Failure();
    EXPECT_EQ(Guids(), (std::vector<std::string>{"a", "b", "p"}));
    EXPECT_EQ(CurrentGuid(), c.chosen);
    EXPECT_EQ(levels()->LevelIndex(), c.levelIndex);
    EXPECT_TRUE(levels()->IsPlayerTrack("p"));
    EXPECT_FALSE(levels()->IsPlayerTrack("b"));
    levels()->UpdateClosedRef();
    const LevelDatasetPtr& p = levels()->LevelDatasets().back();
    EXPECT_TRUE(p->IsUnlocked(prefs()));
    EXPECT_NE(levels()->NextClosedLevel(), p);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, PlayerTracksChoice,
    ::testing::Values(PlayerTrackChoice{"nothing open", {}, -1, "a", 0},
                      PlayerTrackChoice{"one shipped open", {"a"}, -1, "b", 1},
                      PlayerTrackChoice{"shipped open, loop from the start", {"a", "b"}, -1, "a", 3},
                      PlayerTrackChoice{"shipped open, loop at the player's", {"a", "b"}, 5, "p", 5}));

struct BadCatalogue {
    const char* what;
    const char* text;
    const char* logged;
};

class PlayerTracksBad : public PlayerTracks, public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(PlayerTracksBad, LeftOutWithOneLineAndTheShippedTracksPlay) {
    WriteCatalogue({"a", "b"});
    WritePlayerTrack("p");
    std::ofstream(Folder() / "broken.json") << "{ \"SongName\": ";
    WritePlayerCatalogue(GetParam().text);
    LogCapture log;
    Start();
    ASSERT_TRUE(StepUntil([&] { return levels() && levels()->CurrentLevelDataset(); })) << Failure();
    EXPECT_EQ(CurrentGuid(), "a");
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().what;
    // The good entry next to a bad one still plays last.
    if (std::string(GetParam().text).find("imported/p.json") != std::string::npos) {
        EXPECT_EQ(Guids().back(), "p");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PlayerTracksBad,
    ::testing::Values(BadCatalogue{"truncated file", R"({"LevelDatasets": [)", "player catalogue ignored"},
                      BadCatalogue{"not a catalogue", R"({"Tracks": 3})", "player catalogue ignored"},
                      BadCatalogue{"a shipped track's GUID",
                                   R"({"LevelDatasets": ["imported/p.json", "Levels/a.json"]})",
                                   "is not a track of the imported folder"},
                      BadCatalogue{"a track that does not load",
                                   R"({"LevelDatasets": ["imported/broken.json", "imported/p.json"]})",
                                   "player track left out"}));

TEST_F(PlayerTracks, AGuidAlreadyInTheCatalogueIsLeftOut) {
    WritePlayerTrack("a");  // the same GUID as a shipped track
    WritePlayerTrack("p");
    WriteCatalogue({"a", "b"});
    WritePlayerCatalogue(R"({"LevelDatasets": ["imported/a.json", "imported/p.json"]})");
    LogCapture log;
    Start();
    ASSERT_TRUE(StepUntil([&] { return levels() && levels()->CurrentLevelDataset(); })) << Failure();
    EXPECT_EQ(Guids(), (std::vector<std::string>{"a", "b", "p"}));
    EXPECT_TRUE(log.Contains("is already in the catalogue"));
}

}  // namespace
}  // namespace sb::testing
