// The start-up sequence on the virtual clock: the progress the loading screen receives and when, what
// the bar and label show, the loop counter's advance after a win, and reloads that bring the loader
// scene back with a fresh levels system.
#include <gtest/gtest.h>

#include <climits>

#include "levels/LoadScreen.h"
#include "levels/StartupFixture.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sb::testing {
namespace {

// One frame at 60 frames per second, in seconds. The timing checks use it as slack, because an
// event that falls due between two frames is seen on the later one.
constexpr double kFrame = 1.0 / 60.0;

class StartupFlow : public StartupFixture {};

// Runs one start from the loader scene to the level scene and then reads the recorded reports as a
// timeline: the first is the chosen track, the next ones are the scene load, and the last two are
// the held-back load and the ready mark.
TEST_F(StartupFlow, ProgressGoesFromTrackChosenThroughTheSceneLoadToReadyThenActivates) {
    WriteCatalogue({"A", "B"});
    sceneLoadFrames_ = 10;  // a scene load slow enough to climb past 0.6 before it is ready
    StartRecordingProgress();
    // A negative time stands for "not switched yet". The lambda overwrites it with the clock time
    // of the step in which the level scene became active, which also ends the stepping.
    double switchedAt = -1;
    ASSERT_TRUE(StepUntil([&] {
        if (world().ActiveSceneIndex() == 1) switchedAt = world().Time().time;
        return switchedAt >= 0;
    }));
    // The checks below index the first two and the last two reports, so four entries are needed
    // for these to exist and to be different reports.
    ASSERT_GE(reports_.size(), 4u);

    EXPECT_FLOAT_EQ(reports_[0].value, 0.6f) << "the track is known";
    // The second report is the first one made by the scene load, so its distance from the track
    // report measures how long the load was held back.
    const double sceneLoadStart = reports_[1].time - reports_[0].time;
    EXPECT_GE(sceneLoadStart, 0.6 - 1e-6) << "the scene load starts 0.6 .. 0.8 s after the music request";
    // Two frames are allowed above 0.8 s: the wait can end between two frames, and the first
    // report of the load may come a frame after that.
    EXPECT_LE(sceneLoadStart, 0.8 + 2 * kFrame);

    // Needs one report strictly between 0.6 and 0.9. Without it, a loader that jumped straight
    // from 0.6 to 0.9 would still pass the range and order checks.
    bool climbed = false;
    // Starts at 1 because each report is compared with the one before it. Equal neighbours are
    // accepted, so the value may stand still but may not fall.
    for (size_t i = 1; i < reports_.size(); ++i) {
        EXPECT_GE(reports_[i].value, 0.6f);
        EXPECT_LE(reports_[i].value, 1.0f);
        EXPECT_GE(reports_[i].value, reports_[i - 1].value) << "at report " << i;
        climbed |= reports_[i].value > 0.6f && reports_[i].value < 0.9f;
    }
    EXPECT_TRUE(climbed) << "the scene's own progress is passed on above 0.6";
    const Report& ready = reports_.back();
    const Report& stopped = reports_[reports_.size() - 2];
    EXPECT_FLOAT_EQ(stopped.value, 0.9f) << "a held-back load stops at 0.9";
    EXPECT_FLOAT_EQ(ready.value, 0.98f);
    // Exact equality of the times is meant: the clock does not move within a step, so a ready
    // report made one frame later would differ by about 0.0167 s and fail.
    EXPECT_DOUBLE_EQ(ready.time, stopped.time) << "0.98 follows in the same step";
    EXPECT_NEAR(switchedAt - ready.time, 0.4, kFrame + 1e-6) << "activation 0.4 s after ready";
}

// Shows that start-up changes global state: it turns vertical sync off, sets the target frame rate
// and kills tweens that it did not create itself.
TEST_F(StartupFlow, StartUpSetsSixtyFramesWithoutVSyncAndKillsRunningTweens) {
    WriteCatalogue({"A"});
    Start();
    // A delayed call left running by whatever came before the loader scene.
    bool stale = false;
    GameObject& kept = world().CreateObject("Kept");
    // The owner is kept across scenes, so a scene change cannot be what takes the object and its
    // delayed call away.
    world().KeepAcrossScenes(kept);
    TweenEngine::Install(world()).DelayedCall(kept, 0.2f, [&stale] { stale = true; });
    // Vertical sync has to be on beforehand, otherwise finding it off after the start would prove
    // nothing.
    ASSERT_TRUE(world().Time().vSync);
    // Half a second is well past the 0.2 s delay, so a surviving call would have set the flag by
    // now.
    world().StepSeconds(0.5);
    EXPECT_FALSE(stale) << "every tween is killed when the levels system starts";
    EXPECT_FALSE(world().Time().vSync);
    EXPECT_EQ(world().Time().targetFrameRate, 60);
}

TEST_F(StartupFlow, LoadingScreenFillsItsBarAndWritesThePercentage) {
    WriteCatalogue({"A"});
    StartRecordingProgress();
    auto* screen = world().FindFirst<LoadScreen>();
    ASSERT_NE(screen, nullptr);
    Image* bar = nullptr;
    Label* text = nullptr;
    // The widgets are looked up by the names of their objects among the direct children of the
    // screen, so renaming one or nesting it deeper leaves its pointer null and stops the test at
    // the assertion below.
    for (Transform* child : screen->GetTransform().Children()) {
        if (child->Owner().Name() == "ProgressBar") bar = child->Owner().Find<Image>();
        if (child->Owner().Name() == "ProgressText") text = child->Owner().Find<Label>();
    }
    ASSERT_TRUE(bar && text);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f) << "the bar starts empty";

    ASSERT_TRUE(StepUntil([&] { return !reports_.empty(); }));
    // The bar moves to a new value over kFillSeconds instead of jumping, so the check waits for
    // the whole fill and one more frame for its last update.
    world().StepSeconds(LoadScreen::kFillSeconds + kFrame);
    EXPECT_NEAR(bar->FillAmount(), 0.6f, 1e-4);
    EXPECT_EQ(text->Text(), "60%");

    // Reading back() needs at least one report, which the wait for the first report has ensured.
    // The exact float comparison holds only while the loader reports this very constant.
    ASSERT_TRUE(StepUntil([&] { return reports_.back().value == 0.98f; }));
    // Activation comes 0.4 s after ready, which is 24 frames at 60 per second. Stepping 23 stops
    // just short of it, while the loading screen still exists and its bar and label can be read.
    world().StepFrames(23);  // the last frame before activation: the bar is nearly at 0.98
    ASSERT_EQ(world().ActiveSceneIndex(), 0);
    EXPECT_GT(bar->FillAmount(), 0.95f);
    EXPECT_LT(bar->FillAmount(), 0.98f);
    // The bar is still moving here, so the label is compared with the formatted current fill and
    // not with a fixed text. This ties the label to what the bar shows, not to the reported 0.98.
    EXPECT_EQ(text->Text(), LoadScreen::FormatPercent(bar->FillAmount()));
}

TEST(LoadScreenText, FormatsTheFillAsAWholePercentage) {
    // The fraction is rounded to the nearest whole percent, not cut off: 0.984 is 98.4 and gives
    // 98%, while 0.006 is 0.6 and gives 1%. A fill that is not a number reads as 0%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.6f, "60%"}, {0.984f, "98%"}, {0.006f, "1%"}, {1.0f, "100%"}, {NAN, "0%"},
    };
    for (auto [fraction, text] : cases)
        EXPECT_EQ(LoadScreen::FormatPercent(fraction), text) << fraction;
}

TEST(SceneLoadDelay, AimsAt0_8SecondsAfterTheRequestButWaitsAtLeast0_6) {
    // The delay is 0.8 minus the elapsed time, kept between 0.6 and 10. After 0.1 s there are 0.7
    // s left, after 0.5 s the lower limit of 0.6 applies, and an elapsed time of -20, which would
    // give 20.8, is held at 10.
    const std::pair<double, float> cases[] = {
        {0.0, 0.8f}, {0.1, 0.7f}, {0.2, 0.6f}, {0.5, 0.6f}, {30.0, 0.6f}, {-20.0, 10.0f},
    };
    for (auto [elapsed, delay] : cases)
        EXPECT_NEAR(LevelsSystem::SceneLoadDelay(elapsed), delay, 1e-6) << elapsed;
}

// One row of the win test: the state on disk before the first start, what happens during the run,
// and what the preferences and the second start must show. Rows are filled by position, so the
// field order matters.
struct AdvanceCase {
    const char* what;
    std::vector<std::string> catalogue;
    bool allOpened;
    std::optional<int32_t> stored;  // "LEVEL_INDEX" before the start
    std::string selected;
    bool openTracksScreen;  // UpdateClosedRef before the win
    // None means that the key must still be absent, which is a stricter demand than any stored
    // number.
    std::optional<int32_t> storedAfter;
    std::string nextGuid;  // the track of the next start
    // Part of a warning that must be logged. When it is empty the log is not looked at, so such a
    // row does not prove that nothing was logged.
    std::string warning;
};

TEST_F(StartupFlow, AWinAdvancesTheLoopCounterAndSkipsTheSameTrack) {
    // The counter picks a track by its remainder. With three tracks the default of 3 plays A, and
    // a win stores 4, which is B. A stored 7 plays B, so 4 would repeat it and 5, which is C, is
    // expected. INT_MAX also leaves remainder 1, so counting goes on from 4 and stores 5 instead
    // of overflowing.
    const AdvanceCase cases[] = {
        {"loop counter from its default", {"A", "B", "C"}, true, {}, "", false, 4, "B", ""},
        {"the tracks screen rewrote LevelIndex; the same track is skipped",
         {"A", "B", "C"},
         true,
         7,
         "",
         true,
         5,
         "C",
         ""},
        {"a plain advance", {"A", "B", "C"}, true, 4, "", false, 5, "C", ""},
        {"progress mode leaves the counter alone", {"A", "B", "C"}, false, {}, "", false, {}, "A", ""},
        {"a selected track leaves the counter alone", {"A", "B", "C"}, true, 5, "A", false, 5, "C", ""},
        {"at the ceiling the counter continues from the same position",
         {"A", "B", "C"},
         true,
         INT_MAX,
         "",
         false,
         5,
         "C",
         "is at its ceiling"},
        {"a one-track loop skips into the ceiling",
         {"A"},
         true,
         INT_MAX - 1,
         "",
         false,
         2,
         "A",
         "is at its ceiling"},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened tracks and counters live on disk, so without the reset a row would start from
        // what the previous row saved.
        ResetDisk();
        std::vector<Slot> slots;
        for (const auto& g : c.catalogue)
            slots.push_back(Slot::Track(g));
        WriteCatalogue(slots);
        // Preferences are seeded before the start because the track is chosen during start-up, so
        // values written later would not affect this run.
        SeedPrefs([&](PreferencesStore& p) {
            if (c.allOpened)
                for (const auto& g : c.catalogue)
                    p.SetInt(g, 1);
            if (c.stored) p.SetInt(LevelsSystem::kLevelIndexKey, *c.stored);
            if (!c.selected.empty()) p.SetString(LevelsSystem::kSelectedLevelKey, c.selected);
        });
        StartToLevelScene();
        if (c.openTracksScreen) levels()->UpdateClosedRef();
        // What the win screen does after a won run.
        levels()->ClearSelectedLevel();
        // Runs after the selection has been cleared, in the win screen's order. The row with a
        // selected track still keeps its counter at 5, so the way this run was chosen counts, not
        // the selection key at this moment.
        levels()->TryNextIndexLevel();
        if (c.storedAfter) {
            // The fallback of -1 is not expected by any row, so a missing key fails here instead
            // of passing for a stored value.
            EXPECT_EQ(prefs().GetInt(LevelsSystem::kLevelIndexKey, -1), *c.storedAfter);
        } else {
            EXPECT_FALSE(prefs().HasKey(LevelsSystem::kLevelIndexKey));
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning));
        }
        // The world is destroyed next, and the second start sees only what has reached the disk,
        // so the advance has to be saved first.
        ASSERT_TRUE(prefs().Save());

        world_.reset();  // the next launch reads the same data folder
        StartToLevelScene();
        EXPECT_EQ(CurrentGuid(), c.nextGuid);
    }
}

// Follows one reload in detail, then repeats it to show that nothing accumulates and that the
// choice stays stable when no further track is won.
TEST_F(StartupFlow, ReloadBringsTheLoaderSceneBackWithAFreshLevelsSystem) {
    WriteCatalogue({"A", "B", "C"});
    StartToLevelScene();
    EXPECT_EQ(CurrentGuid(), "A");
    // Observes the first levels system without keeping it alive. Once that object is destroyed the
    // reference tests false, which is how its replacement is proved further down.
    Ref<LevelsSystem> first = levels();
    // Saving a score is what makes A count as opened. Without it the reload would choose A again
    // and the later check for B would fail.
    ASSERT_TRUE(levels()->CurrentLevelDataset()->TrySaveNewScore(prefs(), 10)) << "A is won with a record";

    int reloads = 0;
    game()->OnReload.Add([&] { ++reloads; });
    game()->Reload();
    // Checked before the world is stepped, so OnReload has to run inside the Reload call itself
    // and not on a later frame.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(screens()->ActiveScreenCount(), 0u) << "every screen ends at once";
    world().StepFrames(1);
    EXPECT_EQ(world().ActiveSceneIndex(), 0) << "the loader scene replaces the level scene";
    EXPECT_EQ(game(), nullptr) << "the level scene's game manager is gone";
    ASSERT_TRUE(StepUntil([&] { return world().ActiveSceneIndex() == 1; }));
    world().StepFrames(1);

    EXPECT_FALSE(first) << "the fresh levels system destroyed the old one";
    ASSERT_NE(levels(), nullptr);
    EXPECT_EQ(CurrentGuid(), "B") << "the opened track moves the catalogue on";
    // In progress mode the index is the number of opened tracks, here one, because A has been won.
    EXPECT_EQ(levels()->LevelIndex(), 1);

    // Further reloads neither pile up kept objects nor lose the choice.
    const size_t objects = world().ObjectCount();
    for (int i = 0; i < 3; ++i) {
        game()->Reload();
        // The return to scene 0 has to be awaited first. Right after Reload the old level scene is
        // still active, so waiting for scene 1 alone would succeed at once without any reload
        // having happened.
        ASSERT_TRUE(StepUntil([&] { return world().ActiveSceneIndex() == 0; }));
        ASSERT_TRUE(StepUntil([&] { return world().ActiveSceneIndex() == 1; }));
        world().StepFrames(1);
    }
    // The count was taken after one complete reload, so an object left behind by each cycle would
    // show up here as three extra.
    EXPECT_EQ(world().ObjectCount(), objects);
    EXPECT_EQ(CurrentGuid(), "B");
}

}  // namespace
}  // namespace sb::testing
