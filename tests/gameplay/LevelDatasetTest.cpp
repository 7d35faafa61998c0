// The track asset's operations: its record and stars, saving a new record, opening, the open state
// (also as the levels system's current track), the music loaded for play or for a preview, and the
// platform record's geometry and authoring helpers.
#include <gtest/gtest.h>

#include <climits>

#include "gameplay/PlacedPlatform.h"
#include "gameplay/RecordRating.h"
#include "levels/StartupFixture.h"
#include "support/TestScratch.h"

namespace sb::testing {
namespace {

// The keys the tests use come from the GUID: for "T", key "T" holds the open flag and "RT" the
// record. The platforms are default-built, as the maximum score depends on their number alone.
LevelDataset Track(std::string guid, size_t platforms = 10) {
    LevelDataset d;
    d.GUID = std::move(guid);
    d.PlatformSettings.resize(platforms);
    d.AudioClipRef = AssetRef("Music/tone.wav");
    return d;
}

// Gives each test a preferences store in a folder named after the test, so no test reads keys
// another one wrote.
class LevelDatasetStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = sb::test::ScratchRoot() / "startup" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run may have left, before the store opens and could read it.
        std::filesystem::remove_all(dir_);
        store_ = std::make_unique<PreferencesStore>(dir_);
        store_->Open();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // What a fresh store over the same folder reads: what was saved.
    int32_t Saved(std::string_view key) {
        // Reads through a second store, so a value that store_ holds only in memory does not pass
        // for a saved one.
        PreferencesStore reread(dir_);
        reread.Open();
        // The fallback is a value no test here saves, so a missing key cannot be mistaken for a
        // stored 0 or 1.
        return reread.GetInt(key, -999);
    }
    std::filesystem::path dir_;
    std::unique_ptr<PreferencesStore> store_;
};

// Each bound counts as reached at equality: of 160 points, 32 (0.2) gives one star, 80 (0.5) two
// and 128 (0.8) three, while 31 and 79 stay a star lower. Records above the maximum stay at three
// stars and negative ones at none.
TEST_F(LevelDatasetStore, LoadScoreRatesTheRecordAgainstSixteenPointsPerPlatform) {
    const LevelDataset track = Track("T", 10);  // a maximum of 160
    const std::pair<std::optional<int32_t>, int32_t> cases[] = {
        {std::nullopt, 0}, {0, 0},   {31, 0},  {32, 1}, {79, 1},
        {80, 2},           {128, 3}, {500, 3}, {-5, 0}, {INT_MAX, 3},
    };
    for (auto [record, stars] : cases) {
        SCOPED_TRACE(record.value_or(-1));
        // The cases share one store, so the case without a record has to delete the key instead of
        // just skipping the write.
        if (record)
            store_->SetInt("RT", *record);
        else
            store_->DeleteKey("RT");
        track.LoadScore(*store_);
        EXPECT_EQ(track.ScoreRecord(), record.value_or(0));
        EXPECT_EQ(track.ScoreRecordInStars(), stars);
    }
    // With no platforms the maximum is 0, so even a positive record must earn nothing, and the
    // rating must not rest on a division by that maximum.
    store_->SetInt("RE", 10);
    const LevelDataset empty = Track("E", 0);
    empty.LoadScore(*store_);
    EXPECT_EQ(empty.ScoreRecordInStars(), 0) << "no platforms: no maximum to reach";
    // Sixteen times this count does not fit in 64 bits, so the limit has to be applied without
    // relying on the plain product.
    EXPECT_EQ(CalculateMaxScore(INT64_MAX), INT_MAX) << "the maximum saturates";
}

// Goes from refused to accepted scores: 0 with no record, 50 against a record of 50, then 51. A
// refused score must leave both the record and the open flag alone.
TEST_F(LevelDatasetStore, TrySaveNewScoreWritesOnlyAStrictlyBetterScore) {
    const LevelDataset track = Track("T");
    EXPECT_FALSE(track.TrySaveNewScore(*store_, 0)) << "a score of 0 is never a record";
    EXPECT_FALSE(store_->HasKey("T"));

    store_->SetInt("RT", 50);
    // Saving the prepared record leaves the store with no unsaved changes. Without this, the check
    // after the refused score could not tell its writes from the setup's.
    ASSERT_TRUE(store_->Save());
    EXPECT_FALSE(track.TrySaveNewScore(*store_, 50));
    EXPECT_FALSE(store_->HasKey("T")) << "an equal score opens nothing";
    EXPECT_FALSE(store_->HasUnsavedChanges());

    EXPECT_TRUE(track.TrySaveNewScore(*store_, 51));
    // The test does not call Save after the accepted score, so finding both keys on disk shows
    // that TrySaveNewScore saves them itself.
    EXPECT_EQ(Saved("RT"), 51);
    EXPECT_EQ(Saved("T"), 1) << "a won track with a record is opened";
    EXPECT_EQ(track.ScoreRecord(), 50) << "the record read before the comparison stays until LoadScore";
}

// The key counts as open only above zero: 1 and 7 open the track, while 0, -1 and a missing key
// leave it closed.
TEST_F(LevelDatasetStore, UnlockOpensAndSavesAndIsUnlockedReadsTheKey) {
    const LevelDataset track = Track("T");
    const std::pair<std::optional<int32_t>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {-1, false}, {1, true}, {7, true}};
    for (auto [value, unlocked] : cases) {
        if (value)
            store_->SetInt("T", *value);
        else
            store_->DeleteKey("T");
        EXPECT_EQ(track.IsUnlocked(*store_), unlocked) << value.value_or(-999);
    }
    store_->DeleteKey("T");
    // Starts from a deleted key and calls no Save, so the 1 read back from the folder is both
    // written and saved by Unlock.
    track.Unlock(*store_);
    EXPECT_EQ(Saved("T"), 1);
    EXPECT_EQ(track.ToString(), "T");
}

class LevelDatasetRun : public StartupFixture {};

// A track is open if its key says so or if it is the levels system's current one. Here neither
// track has a key: "A" is current after the start and reads as open, "B" is not and stays closed.
// Being current writes no key, so the open state cannot be judged from the preferences alone.
TEST_F(LevelDatasetRun, TheCurrentTrackIsUnlockedWithoutItsKey) {
    WriteCatalogue({"A", "B"});
    StartToLevelScene();
    const auto& tracks = levels()->LevelDatasets();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_TRUE(tracks[0]->IsUnlocked(prefs()));
    EXPECT_FALSE(prefs().HasKey("A"));
    EXPECT_FALSE(tracks[1]->IsUnlocked(prefs()));
}

TEST_F(LevelDatasetRun, MusicIsLoadedForPlayReleasedAndLoadedForPreviews) {
    AssetDatabase::Options options;
    options.mode = AssetWorker::Mode::Inline;
    // The local variable hides the fixture's accessor of the same name, even within its own
    // initializer, so the accessor has to be called through this.
    AssetDatabase assets(this->assets(), options);
    auto track = std::make_shared<const LevelDataset>(Track("T"));

    int done = 0;
    AssetLoadHandle handle = track->LoadPersistentAudio(assets, CompletionGuard::Always(), [&] { ++done; });
    // Even in inline mode the clip appears on the track only when PumpCompletions delivers the
    // result, so code that starts a load must not use the clip straight away.
    EXPECT_FALSE(track->PersistentAudio());
    assets.PumpCompletions();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(track->PersistentAudio());
    EXPECT_TRUE(track->PersistentAudio()->IsLoaded());
    // The load did not wait for the samples: they decode in the background and land when the music
    // first needs them, whatever the decoding thread's speed.
    EXPECT_FALSE(track->PersistentAudio()->IsResident());
    // The track counts as one holder of the clip. Release gives that hold up, and as there is no
    // other, the clip is unloaded.
    EXPECT_EQ(track->PersistentAudio()->Holders(), 1u);
    // Waiting comes after the residency check, since it lets the samples arrive and would spoil
    // that check.
    EXPECT_TRUE(track->PersistentAudio()->AwaitSampleData());

    track->Release();
    // After Release the pointer is still set, so a non-null PersistentAudio does not mean the
    // music can be played; IsLoaded tells that.
    ASSERT_TRUE(track->PersistentAudio()) << "the clip stays known";
    EXPECT_FALSE(track->PersistentAudio()->IsLoaded());
    track->LoadPersistentAudio(assets);
    assets.PumpCompletions();
    EXPECT_TRUE(track->PersistentAudio()->IsLoaded()) << "a later start loads it again";

    std::vector<std::shared_ptr<AudioClip>> previews;
    // A fresh track is needed here: the first one already has a clip, so it could not show that a
    // preview leaves PersistentAudio empty.
    const auto preview = std::make_shared<const LevelDataset>(Track("P"));
    preview->GetAudioClip(assets, CompletionGuard::Always(),
                          [&](std::shared_ptr<AudioClip> c) { previews.push_back(c); });
    assets.PumpCompletions();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_NE(previews[0], nullptr);
    EXPECT_FALSE(preview->PersistentAudio()) << "a preview is not kept on the track";
}

TEST_F(LevelDatasetRun, AFailedOrOrphanedMusicLoadKeepsNoClip) {
    AssetDatabase::Options options;
    options.mode = AssetWorker::Mode::Inline;
    AssetDatabase assets(this->assets(), options);
    LevelDataset missing = Track("M");
    // The reference is changed before the copy below is made const, as it cannot be set through
    // the shared pointer afterwards.
    missing.AudioClipRef = AssetRef("Music/none.wav");
    auto track = std::make_shared<const LevelDataset>(missing);

    int done = 0;
    std::vector<std::shared_ptr<AudioClip>> previews;
    // The two loads report failure differently. This callback takes no argument and runs either
    // way, so its caller has to look at PersistentAudio; the preview's callback is handed a null
    // clip.
    track->LoadPersistentAudio(assets, CompletionGuard::Always(), [&] { ++done; });
    track->GetAudioClip(assets, CompletionGuard::Always(),
                        [&](std::shared_ptr<AudioClip> c) { previews.push_back(c); });
    assets.PumpCompletions();
    EXPECT_EQ(done, 1) << "the caller hears that the load ended";
    EXPECT_FALSE(track->PersistentAudio());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0], nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Music/none.wav"));
    track->Release();  // nothing to release

    // The asset goes away before its music arrives: the completion writes nowhere.
    auto orphan = std::make_shared<const LevelDataset>(Track("O"));
    orphan->LoadPersistentAudio(assets, CompletionGuard::Always(), [&] { ++done; });
    // Drops the only owner between the request and its delivery. The callback still runs and takes
    // the count from 1 to 2, so a callback must not assume that the track still exists.
    orphan.reset();
    assets.PumpCompletions();
    EXPECT_EQ(done, 2);
}

// A platform placed by hand in a design scene.
struct FakePlatform final : PlacedPlatform {
    PlatformType type = PlatformType::Simple;
    // Neither pointer is owned. This one must be set before PlacedTransform is called, which
    // dereferences it, while a null trigger is a valid case.
    const Transform* transform = nullptr;
    const Transform* trigger = nullptr;
    AnimationCurve curve;
    PlatformType PlacedType() const override { return type; }
    bool PlacedIsScored() const override { return true; }
    bool PlacedIsPuffed() const override { return false; }
    const AnimationCurve& PlacedCurveMovement() const override { return curve; }
    const Transform& PlacedTransform() const override { return *transform; }
    const Transform* TriggerObject() const override { return trigger; }
};

// Only x and z are stored, so a height of 9 reads back as 0. SetLength takes the end point, not a
// length: with the platform at z 12, an end at 20 gives 8. The position must therefore be set
// first.
TEST(PlatformSettingGeometry, PositionsAndLengthsInTrackUnits) {
    PlatformSetting p;
    p.Length = 3.5f;
    EXPECT_EQ(p.GetLengthPosition(), (Vector3{0, 0, 3.5f}));
    p.SetPosition({1.5f, 9, 12});
    EXPECT_EQ(p.GetPosition(), (Vector3{1.5f, 0, 12}));
    p.SetLength({0, 0, 20});
    EXPECT_FLOAT_EQ(p.Length, 8);
}

TEST(PlatformSettingAuthoring, FillsTheRecordFromAPlacedPlatform) {
    LogCapture log;
    World world;
    // The design root is offset, so world positions differ from local ones.
    GameObject& design = world.CreateObject("Design");
    design.GetTransform().SetLocalPosition({0, 0, 10});
    // Places an object under the design root with its children 2 apart along z, at 0, 2 and 4, so
    // a third child lies 4 from the platform's own origin.
    auto place = [&](const char* name, Vector3 at, int children) -> Transform& {
        GameObject& go = world.CreateObject(name, &design.GetTransform());
        go.GetTransform().SetLocalPosition(at);
        for (int i = 0; i < children; ++i)
            world.CreateObject("part", &go.GetTransform())
                .GetTransform()
                .SetLocalPosition({0, 0, 2.0f * float(i)});
        return go.GetTransform();
    };
    Transform& trigger = world.CreateObject("Barrier").GetTransform();
    // The trigger stands outside the design root, so its world z is 21. A platform at local 3 has
    // world z 10 + 3 = 13, which gives the expected length 21 - 13 = 8. Mixing local and world
    // values would give 18.
    trigger.SetLocalPosition({0, 0, 21});

    struct Case {
        const char* what;
        PlatformType type;
        Transform* at;
        const Transform* trigger;
        float length;  // expected; the record starts at 99
        bool warned;
    };
    // All cases place the platform at the same local point, so the checks on X and Z hold for each
    // of them. Only the type, the trigger and the number of children vary.
    const Case cases[] = {
        {"a simple platform keeps its length", PlatformType::Simple, &place("s", {1, 0, 3}, 0), nullptr, 99,
         false},
        {"a moved platform rides to its trigger", PlatformType::Moved, &place("m", {1, 0, 3}, 0), &trigger, 8,
         false},
        {"a moved platform without a trigger", PlatformType::Moved, &place("m2", {1, 0, 3}, 0), nullptr, 99,
         true},
        {"a slide ends at its third child", PlatformType::Slide, &place("sl", {1, 0, 3}, 3), nullptr, 4,
         false},
        {"a slide without a third child", PlatformType::Slide, &place("sl2", {1, 0, 3}, 2), nullptr, 99,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture spans all cases, so an earlier case's warning would otherwise be counted
        // again.
        log.Clear();
        FakePlatform placed;
        placed.type = c.type;
        placed.transform = c.at;
        placed.trigger = c.trigger;
        PlatformSetting p;
        p.Length = 99;
        p.SetPlatformData(placed);
        EXPECT_EQ(p.Type, c.type);
        EXPECT_TRUE(p.IsScored);
        EXPECT_FLOAT_EQ(p.X, 1);
        EXPECT_FLOAT_EQ(p.Z, 13) << "from the world position";
        EXPECT_FLOAT_EQ(p.Length, c.length);
        // A missing trigger or third child gives one warning and leaves the length at 99, rather
        // than resetting it to 0.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u);
    }
}

}  // namespace
}  // namespace sb::testing
