// Which track a start plays, run through the real loader scene into the level scene: progress mode
// (first closed track, opened count), loop mode (stored counter modulo the catalogue), the player's
// selection, stored values edited by hand, and the three failures that stop start-up.
#include <gtest/gtest.h>

#include <climits>

#include "levels/LoadScreen.h"
#include "levels/StartupFixture.h"

namespace sb::testing {
namespace {

class TrackChoice : public StartupFixture {};

// One row of the choice test: the catalogue and preferences before the start, then the track,
// index and mode that must come out. Rows are filled by position, so a new field has to be added
// to every row that follows it.
struct ChoiceCase {
    const char* what;
    std::vector<Slot> catalogue;
    std::vector<std::string> opened;  // GUID keys holding 1
    // None leaves the counter key unwritten, which is different from storing 0: an absent counter
    // falls back to the catalogue's length.
    std::optional<int32_t> levelIndex;
    std::string selected;
    std::string expected;  // GUID of the track played
    // The meaning depends on the mode: the number of opened tracks in progress mode, the counter
    // itself in loop mode, and 0 when the player's selection decided.
    int32_t expectedIndex;
    // True when the counter picked the track. A selection gives false even with all tracks opened.
    bool expectedIndexed;
    std::string expectedWarning;  // a warning line that must be logged, or empty
};

TEST_F(TrackChoice, ChoosesTheTrackOfEachStart) {
    const auto A = Slot::Track("A"), B = Slot::Track("B"), C = Slot::Track("C");
    // In progress mode the index is not a catalogue position: with A and C opened, B is played
    // from position 1 but the index is 2. In loop mode the remainder decides, so with three tracks
    // 7 gives 1 and plays B, and the default 3 gives 0 and plays A. A counter of -5 is replaced by
    // that default, with a warning.
    const ChoiceCase cases[] = {
        {"fresh install plays the first track", {A, B, C}, {}, {}, "", "A", 0, false, ""},
        {"an opened track moves on to the next", {A, B, C}, {"A"}, {}, "", "B", 1, false, ""},
        {"every opened track is counted, also after the choice",
         {A, B, C},
         {"A", "C"},
         {},
         "",
         "B",
         2,
         false,
         ""},
        {"a single closed track", {A}, {}, {}, "", "A", 0, false, ""},
        {"a missing entry is passed over", {A, Slot::Missing(), B}, {"A"}, {}, "", "B", 1, false, ""},
        {"an unloadable entry is passed over", {Slot::Broken("X"), A}, {}, {}, "", "A", 0, false, ""},
        {"loop mode starts at the catalogue's length", {A, B, C}, {"A", "B", "C"}, {}, "", "A", 3, true, ""},
        {"loop mode follows the stored counter", {A, B, C}, {"A", "B", "C"}, 7, "", "B", 7, true, ""},
        {"a selected track wins over the closed one", {A, B, C}, {}, {}, "C", "C", 0, false, ""},
        {"a selected track wins in loop mode", {A, B, C}, {"A", "B", "C"}, 5, "A", "A", 0, false, ""},
        {"a selection naming no track is ignored", {A, B}, {}, {}, "gone", "A", 0, false, ""},
        {"a negative counter starts again at the default",
         {A, B, C},
         {"A", "B", "C"},
         -5,
         "",
         "A",
         3,
         true,
         "LEVEL_INDEX -5 is negative"},
        {"a counter at the ceiling still picks by modulo",
         {A, B, C},
         {"A", "B", "C"},
         INT_MAX,
         "",
         "B",
         INT_MAX,
         true,
         ""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDisk();
        WriteCatalogue(c.catalogue);
        // Only the keys that a row names are written, so the remaining ones are truly absent and
        // the defaults are tested as on a new installation.
        SeedPrefs([&](PreferencesStore& p) {
            for (const auto& g : c.opened)
                p.SetInt(g, 1);
            if (c.levelIndex) p.SetInt(LevelsSystem::kLevelIndexKey, *c.levelIndex);
            if (!c.selected.empty()) p.SetString(LevelsSystem::kSelectedLevelKey, c.selected);
        });
        // Goes through the loader scene to the level scene, so the checks read what a complete
        // start left behind, not the result of a choice function called on its own.
        StartToLevelScene();
        ASSERT_NE(levels(), nullptr);
        EXPECT_EQ(Failure(), "");
        EXPECT_EQ(CurrentGuid(), c.expected);
        EXPECT_EQ(levels()->LevelIndex(), c.expectedIndex);
        EXPECT_EQ(levels()->IsIndexedLevels(), c.expectedIndexed);
        // Has to stop the test on failure, since the next line dereferences the audio.
        ASSERT_TRUE(levels()->CurrentLevelDataset()->PersistentAudio()) << "the music is loaded for the run";
        EXPECT_TRUE(levels()->CurrentLevelDataset()->PersistentAudio()->IsLoaded());
        // Rows without an expected warning are not checked for a quiet log.
        if (!c.expectedWarning.empty()) {
            EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.expectedWarning));
        }
    }
}

// One row of the failure test. The message is compared in full with the recorded failure and also
// looked for among the logged errors.
struct FailureCase {
    const char* what;
    std::optional<std::vector<Slot>> catalogue;  // none: no catalogue file at all
    std::vector<std::string> opened;
    std::optional<int32_t> levelIndex;
    std::string message;
};

// A failed choice must leave start-up standing in the loader scene: no progress, no scene change
// and no change to the player's data, in memory or on disk.
TEST_F(TrackChoice, EachFailureStopsStartUpWithItsMessageAndWritesNothing) {
    const auto A = Slot::Track("A"), B = Slot::Track("B");
    // The counter divides by the full catalogue length, gaps included: with A, a gap and B, 4 % 3
    // is 1 and lands on the gap, while dividing by the two usable tracks would give A. Loop mode
    // also begins although the gap or the unloadable entry was never opened, since neither counts
    // as a closed track.
    const FailureCase cases[] = {
        {"a catalogue of missing entries",
         std::vector<Slot>{Slot::Missing(), Slot::Missing()},
         {},
         {},
         "LEVELS LIST EMPTY!"},
        {"an empty catalogue", std::vector<Slot>{}, {}, {}, "LEVELS LIST EMPTY!"},
        {"no catalogue file", std::nullopt, {}, {}, "LEVELS LIST EMPTY!"},
        {"every track fails to load",
         std::vector<Slot>{Slot::Broken("X"), Slot::Missing(), Slot::Broken("Y")},
         {},
         {},
         "LEVELS LIST IS NULLS!"},
        {"loop mode lands on a missing entry",
         std::vector<Slot>{A, Slot::Missing(), B},
         {"A", "B"},
         4,
         "LEVEL NOT EXIST!"},
        {"loop mode lands on an unloadable entry",
         std::vector<Slot>{A, B, Slot::Broken("X")},
         {"A", "B"},
         2,
         "LEVEL NOT EXIST!"},
        {"a GUID listed twice",
         std::vector<Slot>{A, B, A},
         {},
         {},
         "LevelsSystem: the catalogue lists the GUID \"A\" twice (Levels/A.json)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDisk();
        // None skips the write, so no file exists at all. An empty list still writes a catalogue
        // with no entries, and both must end in the same message.
        if (c.catalogue) WriteCatalogue(*c.catalogue);
        SeedPrefs([&](PreferencesStore& p) {
            for (const auto& g : c.opened)
                p.SetInt(g, 1);
            if (c.levelIndex) p.SetInt(LevelsSystem::kLevelIndexKey, *c.levelIndex);
        });
        // Taken after seeding and before the start, so a later difference can only come from the
        // start itself.
        const auto before = PrefsFileText();
        StartRecordingProgress();
        // Far longer than the 0.6 to 0.8 s for which a normal start holds back its scene load, so
        // a start that carried on by mistake would have reported progress by now.
        world().StepSeconds(5);
        ASSERT_NE(levels(), nullptr);
        EXPECT_EQ(Failure(), c.message);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.message));
        EXPECT_EQ(world().ActiveSceneIndex(), 0) << "the level scene is not loaded";
        EXPECT_NE(world().FindFirst<LoadScreen>(), nullptr) << "the loading screen stays up";
        // Even the first report of 0.6 is absent, so the failure is found before the track counts
        // as known.
        EXPECT_TRUE(reports_.empty()) << "no progress is reported";
        // The two checks cover different mistakes: this one catches a value that was set but not
        // saved, and the file comparison catches one that was already saved.
        EXPECT_FALSE(prefs().HasUnsavedChanges());
        EXPECT_EQ(PrefsFileText(), before) << "nothing is written";
    }
}

}  // namespace
}  // namespace sb::testing
