// The game manager in a level scene reached through the real loader scene: the screens of the first
// frame and the pending lucky bonus, wing rescues (once per run, while a wing is stored), the win flow
// with its lucky flag, pause, the character screen or the next track, and the stored switches.
#include <gtest/gtest.h>

#include <climits>

#include "levels/StartupFixture.h"
#include "toolkit/TarnToolKit.h"

namespace sb::testing {
namespace {

// Scripts calls on a live game manager and compares what comes out on three sides: the events
// raised, the screens showing and the stored preferences. Inputs go in first, as a catalogue and
// seeded preferences, then the world is started and the manager it made is called directly. The
// listeners append to one shared list, so a check covers the order between different events as
// well as their number. Tests that loop over cases start a new run for each one and empty that
// list first. Time moves only when a test steps the world, and one frame of 1/60 second is the
// slack given to timed checks.
constexpr double kFrame = 1.0 / 60.0;

class GameManagerRun : public StartupFixture {
protected:
    // Every event of the manager, in the order raised.
    void Record() {
        // The listeners belong to the manager that exists at this call. One created by a later
        // reload has none of them, so its events do not reach events_.
        GameManager& gm = *game();
        gm.OnLevelStart.Add([this] { events_.push_back("start"); });
        gm.OnSaveOnWings.Add([this] { events_.push_back("wings"); });
        gm.OnFall.Add([this] { events_.push_back("fall"); });
        gm.OnRespawn.Add([this] { events_.push_back("respawn"); });
        gm.OnLevelFinish.Add([this] { events_.push_back("finish"); });
        gm.OnLevelPreFinish.Add([this] { events_.push_back("prefinish"); });
        gm.OnReload.Add([this] { events_.push_back("reload"); });
        gm.OnPause.Add([this](bool p) { events_.push_back(p ? "pause" : "resume"); });
    }
    // Brings a run up to the level scene in a fixed order: the catalogue and the preferences have
    // to be in place before the scene that reads them starts. Recording begins last, so events_
    // holds only what the test itself causes.
    void StartWith(const std::function<void(PreferencesStore&)>& seed,
                   std::vector<std::string> guids = {"A"}) {
        std::vector<Slot> slots;
        for (auto& g : guids)
            slots.push_back(Slot::Track(g));
        WriteCatalogue(slots);
        SeedPrefs(seed);
        StartToLevelScene();
        // Record dereferences the manager, so a failed start has to stop here.
        ASSERT_NE(game(), nullptr);
        Record();
    }
    std::vector<std::string> events_;  // before the world (in the fixture): listeners write here
};

TEST_F(GameManagerRun, FirstFrameShowsTheHudUnderTheMainMenuOverTheTrack) {
    StartWith([](PreferencesStore&) {});
    EXPECT_TRUE(Showing("Ingame"));
    EXPECT_TRUE(Showing("MainMenu"));
    EXPECT_FALSE(Showing("Lucky"));
    Camera* main = Camera::Main(world());
    ASSERT_NE(main, nullptr);
    // The size is asserted, not just expected, because the next line indexes the stack.
    ASSERT_EQ(main->Stack().size(), 1u);
    EXPECT_EQ(main->Stack()[0].Get(), screens()->UiCamera()) << "screens render over the track";
    EXPECT_TRUE(TarnToolKit::Instance(world()).wasInitialized());
}

TEST_F(GameManagerRun, APendingLuckyBonusOpensItsScreenATenthOfASecondLater) {
    WriteCatalogue({"A"});
    SeedPrefs([](PreferencesStore& p) { p.SetInt(GameManager::kLuckyBonusKey, 1); });
    // Start is used instead of StartWith so that the test can step to the frame in which the main
    // menu first shows. The time of that frame is the zero point for measuring the delay.
    Start();
    ASSERT_TRUE(StepUntil([&] { return game() != nullptr && Showing("MainMenu"); }));
    const double shownAt = world().Time().time;
    ASSERT_TRUE(StepUntil([&] { return Showing("Lucky"); }, 30));
    // The screen can only be seen at whole frames, so it may be noticed up to one frame late; the
    // extra 1e-6 takes up rounding in the summed time.
    EXPECT_NEAR(world().Time().time - shownAt, GameManager::kBonusScreenDelay, kFrame + 1e-6);
    EXPECT_TRUE(Showing("MainMenu")) << "the lucky boxes lie over the main menu";
}

struct FallCase {
    const char* what;
    // Empty leaves the key unset, which is a different case from a stored 0: the fresh install
    // gets one rescue, the stored 0 gets none.
    std::optional<int32_t> storedWings;
    std::vector<std::string> script;  // "start", "fall", "respawn", "addwing"
    std::vector<std::string> events;
    bool loseShown;
    int32_t wingsAfter;
    // Kept apart from wingsAfter because the two can differ: a stored -3 is reported as 0 wings
    // but stays -3.
    int32_t storedAfter;  // "WINGS" afterwards
    // Empty means that the log is not checked, not that it must be silent.
    std::string warning;
};

// A fall raises either "wings" or "fall", depending on whether a rescue is left. With 2 stored,
// the first fall spends one and leaves 1; the second raises "fall" although a wing remains, and so
// does the one after the respawn. Only another LevelStart allows a second rescue, which takes the
// count from 1 to 0.
TEST_F(GameManagerRun, AFallSpendsAWingOncePerRunWhileOneIsStored) {
    const FallCase cases[] = {
        {"fresh install: one rescue, then the lose screen",
         {},
         {"start", "fall", "fall"},
         {"start", "wings", "fall"},
         true,
         0,
         0,
         ""},
        {"no wing stored: the lose screen at once", 0, {"start", "fall"}, {"start", "fall"}, true, 0, 0, ""},
        {"a respawn does not give the rescue back",
         2,
         {"start", "fall", "fall", "respawn", "fall"},
         {"start", "wings", "fall", "respawn", "fall"},
         true,
         1,
         1,
         ""},
        {"the next run may be rescued again",
         2,
         {"start", "fall", "start", "fall"},
         {"start", "wings", "start", "wings"},
         false,
         0,
         0,
         ""},
        {"a wing added during the menu is used",
         0,
         {"addwing", "start", "fall"},
         {"start", "wings"},
         false,
         0,
         0,
         ""},
        {"a negative stored count counts as none and is left as it is",
         -3,
         {"start", "fall"},
         {"start", "fall"},
         true,
         0,
         -3,
         "WINGS -3 is negative"},
        {"a count at the ceiling is not raised",
         INT_MAX,
         {"addwing", "start", "fall"},
         {"start", "wings"},
         false,
         INT_MAX - 1,
         INT_MAX - 1,
         "at its ceiling"},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDisk();
        // One fixture object serves all the cases, so events of the previous one would otherwise
        // still be in the list.
        events_.clear();
        StartWith([&](PreferencesStore& p) {
            if (c.storedWings) p.SetInt(GameManager::kWingsKey, *c.storedWings);
        });
        for (const std::string& step : c.script) {
            if (step == "start") game()->LevelStart();
            if (step == "fall") game()->Fall();
            if (step == "respawn") game()->Respawn();
            if (step == "addwing") game()->AddWing();
            world().StepFrames(1);
        }
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(Showing("Lose"), c.loseShown);
        EXPECT_EQ(game()->SaveWingCount(), c.wingsAfter);
        // The fallback is 1 so that an expected 0 must really have been written; a missing key
        // would read as 1 and fail.
        EXPECT_EQ(prefs().GetInt(GameManager::kWingsKey, 1), c.storedAfter);
        if (!c.warning.empty()) {
            EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning));
        }
    }
}

TEST_F(GameManagerRun, LevelStartHidesTheMenusAndPauseTogglesItsScreen) {
    StartWith([](PreferencesStore&) {});
    // Opens a second menu beside the main menu, so that the start has more than one screen to
    // hide.
    screens()->ShowScreen("Shop");
    game()->LevelStart();
    // Hiding is given two seconds before it is checked, here and after the resume, while the pause
    // screen is expected in the same frame as the call.
    world().StepSeconds(2);
    EXPECT_FALSE(Showing("MainMenu"));
    EXPECT_FALSE(Showing("Shop"));
    EXPECT_TRUE(Showing("Ingame"));

    game()->SetPause(true);
    EXPECT_TRUE(Showing("PauseScreen"));
    game()->SetPause(false);
    world().StepSeconds(2);
    EXPECT_FALSE(Showing("PauseScreen"));
    game()->LevelPreFinish();
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "pause", "resume", "prefinish"}));
}

TEST_F(GameManagerRun, AWinPlaysItsSoundAndShowsTheWinScreenTwoSecondsLater) {
    StartWith([](PreferencesStore&) {});
    game()->LevelStart();
    world().StepFrames(1);
    game()->LevelFinish();
    AudioSource* source = SoundManager::Instance(world())->Source();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Win");
    // Stops a tenth of a second short of the delay; the later step passes it by one frame, so the
    // screen must appear between the two checks.
    world().StepSeconds(GameManager::kWinScreenDelay - 0.1);
    EXPECT_FALSE(Showing("Win"));
    // The finish event comes with the win screen and not with the call to LevelFinish, so
    // listeners hear nothing during the delay.
    EXPECT_EQ(events_, (std::vector<std::string>{"start"}));
    world().StepSeconds(0.1 + kFrame);
    EXPECT_TRUE(Showing("Win"));
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "finish"}));
}

// The flag is due when the counter plus one is a multiple of five: 4 gives 5 and is flagged, 5
// gives 6 and is not. INT_MAX is there because adding one to it does not fit in 32 bits; it must
// end without a flag.
TEST_F(GameManagerRun, AWinAfterEveryFifthTrackFlagsTheLuckyBonus) {
    // Loop mode over three opened tracks: LevelIndex is the stored counter.
    const std::pair<int32_t, bool> cases[] = {{4, true},  {9, true},       {14, true}, {0, false},
                                              {1, false}, {2, false},      {3, false}, {5, false},
                                              {8, false}, {INT_MAX, false}};
    for (auto [index, flagged] : cases) {
        SCOPED_TRACE(index);
        ResetDisk();
        events_.clear();
        StartWith(
            [&](PreferencesStore& p) {
                // Marks all three tracks as opened, which is what puts the run in loop mode.
                for (const char* g : {"A", "B", "C"})
                    p.SetInt(g, 1);
                p.SetInt(LevelsSystem::kLevelIndexKey, index);
            },
            {"A", "B", "C"});
        // Makes sure the seeded counter is the one in use, since the expected flag is worked out
        // from it.
        ASSERT_EQ(levels()->LevelIndex(), index);
        game()->LevelFinish();
        world().StepSeconds(GameManager::kWinScreenDelay + kFrame);
        ASSERT_TRUE(Showing("Win"));
        // Without a bonus the key must be absent altogether; a stored 0 would fail too.
        EXPECT_EQ(prefs().HasKey(GameManager::kLuckyBonusKey), flagged);
        if (flagged) {
            EXPECT_EQ(prefs().GetInt(GameManager::kLuckyBonusKey, 0), 1);
        }
    }
}

TEST_F(GameManagerRun, CharacterScreenShowsTheWinSkinOrGoesOnToTheNextTrack) {
    // Builds a skin through the real JSON reader. Only the name, the place it is claimed and the
    // open flag vary, as these decide which skin is picked.
    auto skin = [](const char* name, const char* claim, bool open) {
        nlohmann::json j = {{"_boostPercent", 0}, {"_paymentMode", "Coins"},
                            {"_cost", 3},         {"_placeClaim", claim},
                            {"_isOpen", open},    {"SpriteTransparent", nullptr},
                            {"Sprite", nullptr},  {"SkinPrefab", "Skins/Looks/X.json"},
                            {"_rwCounter", 0}};
        auto r = SkinSettings::FromJson(j, AssetSource{std::string("Skins/") + name + ".json", name});
        EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Error().Message());
        return std::make_shared<const SkinSettings>(r.Value());
    };
    struct Case {
        const char* what;
        std::vector<SkinSettingsPtr> skins;
        std::vector<std::string> openedByCounter;
        std::string shownSkin;  // empty: the next track
    };
    // In the first case Shop1 is closed but claimed elsewhere and Won1 is already open, so Won2 is
    // picked ahead of Won3. In the second, Won1 is closed in its settings but its counter of 100
    // counts as open, which again leaves Won2.
    const Case cases[] = {
        {"the first closed win-progress skin",
         {skin("Shop1", "Shop", false), skin("Won1", "WinProgress", true), skin("Won2", "WinProgress", false),
          skin("Won3", "WinProgress", false)},
         {},
         "Won2"},
        {"a counter above 99 opens a skin",
         {skin("Won1", "WinProgress", false), skin("Won2", "WinProgress", false)},
         {"SKIN_Won1"},
         "Won2"},
        {"every win-progress skin open",
         {skin("Shop1", "Shop", false), skin("Won1", "WinProgress", true)},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDisk();
        // Replaces the skins of the previous case before the new run starts.
        skins_ = c.skins;
        StartWith([&](PreferencesStore& p) {
            for (const auto& key : c.openedByCounter)
                p.SetInt(key, 100);
        });
        // The advert check compares against this count, so requests made before the call do not
        // matter.
        const int32_t requests = TarnToolKit::Instance(world()).adManager()->playedLvl();
        game()->ShowCharacterScreen();
        if (c.shownSkin.empty()) {
            EXPECT_EQ(TarnToolKit::Instance(world()).adManager()->playedLvl(), requests + 1)
                << "an interstitial was asked for";
            EXPECT_EQ(events_, (std::vector<std::string>{"reload"}));
            world().StepFrames(1);
            EXPECT_EQ(world().ActiveSceneIndex(), 0) << "the next track starts from the loader scene";
        } else {
            ASSERT_TRUE(Showing("Character"));
            EXPECT_FALSE(Showing("Ingame")) << "every other screen ended";
            auto* screen = screens()->GetActiveScreen<KeyedScreen>("Character");
            ASSERT_NE(screen, nullptr);
            // The screen carries its skin as an untyped value; the cast throws, and so fails the
            // test, if another type was stored.
            auto shown = std::any_cast<SkinSettingsPtr>(screen->data);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Name(), c.shownSkin);
        }
    }
}

TEST_F(GameManagerRun, ReloadWithAdAsksForTheAdvertThenReloadsAtOnce) {
    StartWith([](PreferencesStore&) {});
    AdManager* ads = TarnToolKit::Instance(world()).adManager();
    ASSERT_NE(ads, nullptr);
    game()->ReloadWithAd("NEXT_STAGE");
    EXPECT_EQ(ads->playedLvl(), 1) << "an interstitial was asked for";
    // Checked before a frame is stepped: the reload does not wait for the advert to end.
    EXPECT_EQ(events_, (std::vector<std::string>{"reload"}));
    world().StepFrames(1);
    EXPECT_EQ(world().ActiveSceneIndex(), 0);
    ASSERT_TRUE(StepUntil([&] { return world().ActiveSceneIndex() == 1; }));
    world().StepFrames(1);
    EXPECT_NE(game(), nullptr) << "a fresh game manager";
    // Comparing pointers shows that the toolkit outlives the scene change, unlike the game
    // manager, which is made anew.
    EXPECT_EQ(TarnToolKit::Instance(world()).adManager(), ads) << "the toolkit starts once";
}

TEST_F(GameManagerRun, VibrationSwitchIsStoredAsText) {
    // Surrounding spaces are ignored, and both a missing and an unreadable value count as on; only
    // the unreadable one is expected to log a warning.
    const std::pair<std::optional<std::string>, bool> reads[] = {
        {std::nullopt, true}, {"True", true}, {"False", false}, {" false ", false}, {"banana", true},
    };
    // One run is enough for all the reads, because the switch is looked up in the preferences at
    // each call.
    StartWith([](PreferencesStore&) {});
    for (const auto& [stored, on] : reads) {
        SCOPED_TRACE(stored.value_or("(absent)"));
        if (stored)
            prefs().SetString(GameManager::kVibrationKey, *stored);
        else
            prefs().DeleteKey(GameManager::kVibrationKey);
        EXPECT_EQ(game()->Vibration(), on);
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"banana\" is not True or False"));
    game()->SetVibration(false);
    EXPECT_EQ(prefs().GetString(GameManager::kVibrationKey, ""), "False");
    game()->SetVibration(true);
    EXPECT_EQ(prefs().GetString(GameManager::kVibrationKey, ""), "True");
}

}  // namespace
}  // namespace sb::testing
