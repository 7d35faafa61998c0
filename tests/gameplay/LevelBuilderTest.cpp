// The level builder over small designs: the first platforms made hidden at creation, one shown a frame
// as each comes within reach, a new one only once every existing one is shown (from its kind's pool
// when one waits), passed platforms recycled at a tail of -4, barriers behind moved platforms, the
// finish after the last tail, score balls one a frame, the music kept in step with the distance, and
// the limits that hold over a long track.
#include <cmath>

#include "gameplay/TrackFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"

namespace sb::testing {
namespace {

// Builds small tracks, shifts the track root or lets it scroll, steps frames and reads the
// builder's counters, live list and pools. A platform's place relative to the player is its own z
// plus the root's, so moving the root towards negative z brings later platforms into reach and
// leaves earlier ones behind. The live list runs in track order: entries below WaitableIndex have
// been shown, the rest wait hidden at zero scale. Passed platforms leave from the front, and new
// ones join at the back. Tests that loop over cases on platforms make a new world each time,
// because counters and pools would carry over.
class LevelBuilder : public TrackFixture {};

std::vector<PlatformSetting> EveryFourUnits(int count) {
    std::vector<PlatformSetting> design;
    for (int i = 0; i < count; ++i)
        design.push_back(At(4.0f * static_cast<float>(i)));
    return design;
}

TEST_F(LevelBuilder, ShowsOnePlatformAFrameAndCreatesTheNextWhenEveryOneIsShown) {
    struct Case {
        const char* what;
        // The platform at 12 is shown once it stands at 10 or nearer. A root at -2 puts it at
        // exactly 10 and the first platform at -2, too near to recycle; a root at -4.5 puts the
        // first past the limit of -4.
        float rootZBeforeFourth;  // where the track stands when the platform at 12 comes within reach
        bool fifthFromPool;
    };
    const Case cases[] = {
        {"the fifth is new while nothing has been passed", -2.0f, false},
        {"the fifth is the platform passed at 0, from its pool", -4.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();

        LevelConfig& level = Build(EveryFourUnits(5));
        // Only the first four of the five design entries are made at creation; the fifth has to
        // wait until these are shown.
        ASSERT_EQ(LiveZ(), (std::vector<float>{0, 4, 8, 12}));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(level.LivePlatform(i)->GetTransform().LocalScale(), Vector3::Zero())
                << "created hidden";
        // Kept to recognise the same object later, when it may come back as the fifth platform.
        Platform* first = level.LivePlatform(0);

        for (int frame = 1; frame <= 3; ++frame) {
            world().StepFrames(1);
            EXPECT_EQ(level.WaitableIndex(), frame) << "one platform shown per frame";
        }
        // Two spare frames must change nothing: the fourth platform is out of reach, and while it
        // waits no further one is created.
        world().StepFrames(2);
        EXPECT_EQ(level.WaitableIndex(), 3) << "12 is beyond the spawn distance";
        EXPECT_EQ(level.InstantiatedIndex(), 4);

        MoveRootTo(c.rootZBeforeFourth);
        world().StepFrames(1);
        EXPECT_EQ(level.Stats().shown, 4);
        EXPECT_EQ(level.InstantiatedIndex(), 5) << "the fifth is created in the same step";
        Platform* fifth = level.LivePlatform(level.LivePlatformCount() - 1);
        EXPECT_FLOAT_EQ(fifth->GetTransform().LocalPosition().z, 16.0f);
        EXPECT_EQ(fifth->GetTransform().LocalScale(), Vector3::Zero());
        // Recycling has to come before creation within the step, or the pool would still be empty
        // and the fifth would be new.
        EXPECT_EQ(fifth == first, c.fifthFromPool);
        EXPECT_EQ(level.Stats().reused, c.fifthFromPool ? 1 : 0);
        // Counts newly made platforms only, so five entries need 4 when one is reused.
        EXPECT_EQ(level.Stats().created, 5 - (c.fifthFromPool ? 1 : 0));
    }
}

TEST_F(LevelBuilder, RecyclesAPlatformOnceItsTailIsFourUnitsBehind) {
    struct Case {
        float tailZ;
        bool pooled;
    };
    for (const Case c : {Case{-3.9f, false}, Case{-4.0f, true}, Case{-4.1f, true}}) {
        SCOPED_TRACE(c.tailZ);
        NewWorld();
        // The slide is the only one of its kind in the design, so no later entry takes it out of
        // the pool before the count is read.
        LevelConfig& level = Build({At(0, PlatformType::Slide, 2), At(4), At(8), At(12), At(16), At(20)});
        world().StepFrames(3);
        Platform* slide = level.LivePlatform(0);
        // For a tail at -4 the root goes to -6, as 2 - 6 = -4. The limit itself counts as passed,
        // while -3.9 does not.
        MoveRootTo(c.tailZ - 2.0f);  // the slide's tail is 2 units past its origin
        world().StepFrames(1);       // shows the one at 12 and recycles from the front
        EXPECT_EQ(level.LivePlatform(0) != slide, c.pooled);
        EXPECT_EQ(level.PooledCount(PlatformType::Slide), c.pooled ? 1u : 0u);
        EXPECT_EQ(slide->Owner().ActiveSelf(), !c.pooled) << "a pooled platform is hidden";
    }
}

TEST_F(LevelBuilder, PutsABarrierAtTheTailOfEveryMovedPlatformAndDestroysItWhenPassed) {
    LevelConfig& level = Build({At(0), At(20, PlatformType::Moved, 6), At(30), At(34), At(38)}, {}, 31);
    ASSERT_EQ(level.LivePlatformCount(), 5u);
    // The barrier is an extra live platform without a design entry of its own: four entries are
    // made at creation, and the barrier makes five.
    Platform* moved = level.LivePlatform(1);
    Platform* barrier = level.LivePlatform(2);
    EXPECT_EQ(barrier->PlatformType, PlatformType::None);
    // The moved platform starts at 20 and is 6 long, so its tail and the barrier are at 26.
    EXPECT_EQ(barrier->GetTransform().LocalPosition(), (Vector3{0, 0, 26}));
    EXPECT_EQ(moved->NextPlatform(), barrier);
    EXPECT_EQ(barrier->NextPlatform(), level.LivePlatform(3))
        << "the next platform is linked after the barrier";

    world().StepFrames(4);
    // The barrier lands at 26 - 31 = -5 and is passed, while the platform at 30 lands at -1 and
    // stays.
    MoveRootTo(-31);  // every tail up to 26 is passed; 34 comes within reach
    world().StepFrames(1);
    EXPECT_EQ(level.Stats().destroyed, 1) << "barriers are destroyed, not pooled";
    EXPECT_EQ(level.PooledCount(PlatformType::None), 0u);
    EXPECT_EQ(level.PooledCount(PlatformType::Moved), 1u);
    EXPECT_EQ(level.Stats().reused, 1) << "the simple platform passed at 0 comes back at 38";
    // The pool is empty again because the platform at 38 took the one passed at 0 within the same
    // step.
    EXPECT_EQ(level.PooledCount(PlatformType::Simple), 0u);
}

TEST_F(LevelBuilder, PlacesTheFinishFourUnitsPastTheLastTail) {
    struct Case {
        float length;
        float finishZ;
    };
    // The finish stands at start plus length plus 4: 100 + 0 + 4 = 104, and 100 + 5 + 4 = 109.
    for (const Case c : {Case{0, 104}, Case{5, 109}}) {
        SCOPED_TRACE(c.length);
        NewWorld();
        LevelConfig& level = Build({At(96), At(100, PlatformType::Slide, c.length)}, {}, 200);
        world().StepFrames(3);
        ASSERT_TRUE(level.IsFinish());
        Platform* finish = level.LivePlatform(level.LivePlatformCount() - 1);
        EXPECT_EQ(finish->PlatformType, PlatformType::Finish);
        EXPECT_EQ(finish->GetTransform().LocalPosition(), (Vector3{0, 0, c.finishZ}));
        // Unlike designed platforms, which are created at zero scale and shown later, the finish
        // is visible from the start.
        EXPECT_EQ(finish->GetTransform().LocalScale(), Vector3::One())
            << "the finish keeps its template scale";
        EXPECT_EQ(level.LivePlatform(0)->NextPlatform(), level.LivePlatform(1));
    }
}

TEST_F(LevelBuilder, SkipsDesignEntriesWithoutATemplateAndLinksAcrossThem) {
    PlatformSetting orphan = At(4);
    orphan.Type = PlatformType::Finish;  // no designed template is registered for it
    LevelConfig& level = Build({At(0), orphan, At(8)}, {}, 2);
    world().StepFrames(1);
    // Brings the platform at 8 to the player, so the builder can get past the gap at 4 and on to
    // the finish.
    MoveRootTo(-8);
    world().StepFrames(3);
    EXPECT_EQ(level.Stats().created, 3) << "two designed platforms and the finish";
    EXPECT_TRUE(level.IsFinish()) << "a missing template does not stall the track";
}

TEST_F(LevelBuilder, CreatesAtMostOneScoreBallAFrameWithinReach) {
    // The balls at 2 and 3 are both in reach from the first frame, so the count of one after that
    // frame comes from the limit per frame and not from distance.
    LevelConfig& level = Build({At(0), At(40)}, {{0, 0.5f, 2}, {0, 0.5f, 3}, {0, 0.5f, 14}});
    world().StepFrames(1);
    EXPECT_EQ(level.ScoreBallsCreated(), 1u);
    world().StepFrames(1);
    EXPECT_EQ(level.ScoreBallsCreated(), 2u);
    world().StepFrames(3);
    EXPECT_EQ(level.ScoreBallsCreated(), 2u) << "the ball at 14 is beyond the spawn distance";
    // Puts the ball at 14 - 4 = 10, exactly the spawn distance, which still counts as within
    // reach.
    MoveRootTo(-4);
    world().StepFrames(1);
    EXPECT_EQ(level.ScoreBallsCreated(), 3u);
}

TEST_F(LevelBuilder, DecalsFollowTheDesignAndLeaveWithThePassedPlatform) {
    std::vector<PlatformSetting> design = EveryFourUnits(6);
    design[0].IsScored = true;
    // Both flags are set on one platform to show which of them decides the decal.
    design[0].IsPuffed = true;  // the point decal wins
    design[1].IsPuffed = true;
    LevelConfig& level = Build(design);
    EXPECT_EQ(level.LivePlatform(0)->Decal()->Name(), "Point");
    EXPECT_EQ(level.LivePlatform(1)->Decal()->Name(), "Foot");
    EXPECT_EQ(level.LivePlatform(2)->Decal(), nullptr);
    Platform* first = level.LivePlatform(0);
    world().StepFrames(3);
    MoveRootTo(-4.5f);
    world().StepFrames(1);
    // By now the platform has been recycled and serves as the entry at 16, which is neither scored
    // nor puffed; a decal or flag left from its first use would mark the wrong place.
    EXPECT_EQ(first->Decal(), nullptr);
    EXPECT_FALSE(first->IsScored);
}

TEST_F(LevelBuilder, KeepsOnlyTheReachablePlatformsAliveOverALongTrack) {
    // 300 platforms two units apart, scrolled at 8 units a second: the builder's limits hold every frame.
    std::vector<PlatformSetting> design;
    // Every seventh platform, from index 3 on, is a moved one of length 1, so barriers are made
    // and destroyed all along the track.
    for (int i = 0; i < 300; ++i)
        design.push_back(At(2.0f * static_cast<float>(i),
                            i % 7 == 3 ? PlatformType::Moved : PlatformType::Simple,
                            i % 7 == 3 ? 1.0f : 0.0f));
    std::vector<Vector3> balls;
    for (int i = 0; i < 300; ++i)
        balls.push_back({0, 0.5f, 2.0f * static_cast<float>(i) + 1});
    LevelConfig& level = Build(design, balls);
    world().StepFrames(1);
    movement_->StartMovement();
    // The frame before the scrolling sets the baselines; from here on each frame is compared with
    // the one before it.
    int64_t shown = level.Stats().shown;
    size_t balls_ = level.ScoreBallsCreated();
    size_t mostAlive = 0;
    // The last platform stands at 598, about 75 seconds away at 8 units a second. The limit of 90
    // seconds of frames ends the loop if the finish never comes, and the check after it then
    // fails.
    while (!level.IsFinish() && world().Time().frameCount < 60 * 90) {
        world().StepFrames(1);
        EXPECT_LE(level.Stats().shown - shown, 1);
        EXPECT_LE(level.ScoreBallsCreated() - balls_, 1u);
        shown = level.Stats().shown;
        balls_ = level.ScoreBallsCreated();
        mostAlive = std::max(mostAlive, level.LivePlatformCount());
        // Alive: shown ones from a tail at -4 to the spawn distance, plus the next waiting hidden (a
        // a moved platform waits with its barrier.
        if (level.Stats().shown > 8) {  // past the platforms made hidden at creation
            // Live minus shown is what still waits hidden. It may be two, as a moved platform and
            // its barrier are created together.
            ASSERT_LE(level.LivePlatformCount() - static_cast<size_t>(level.WaitableIndex()), 2u);
        }
        for (int i = 0; i < level.WaitableIndex(); ++i)
            ASSERT_LE(level.LivePlatform(static_cast<size_t>(i))->GetTransform().Position().z, 10.0f);
    }
    EXPECT_TRUE(level.IsFinish());
    // From -4 to 10 there is room for seven or eight platforms two units apart; barriers and the
    // waiting ones make up the rest.
    EXPECT_LE(mostAlive, 12u);
    // Only barriers are destroyed, so the difference is the number of lasting platforms ever made
    // for 300 entries.
    EXPECT_LE(level.Stats().created - level.Stats().destroyed, 20) << "passed platforms are reused";
    EXPECT_GT(level.Stats().reused, 200);
}

TEST_F(LevelBuilder, LetsPlatformsRiseEarlyAndDropLater) {
    LevelConfig& level = Build(EveryFourUnits(3));
    EXPECT_EQ(level.OffsetTweenPlatform, LevelConfig::kEarlyShowOffset);
    // The change comes a tenth of a second after the build; one more frame makes sure that moment
    // has passed.
    world().StepSeconds(0.1 + kFrame);
    EXPECT_EQ(level.OffsetTweenPlatform, LevelConfig::kLateShowOffset);
}

TEST_F(LevelBuilder, KeepsTheMusicInStepWithTheDistance) {
    AudioService::Install(world(), nullptr);
    LevelConfig& level = Build(EveryFourUnits(2));
    // The expected times below are distances divided by this speed, so another value would make
    // them meaningless.
    ASSERT_FLOAT_EQ(movement_->Speed, 8.0f);
    struct Case {
        float positionX;
        double clipSeconds;
        double expected;
    };
    // The time is distance over speed, held between 0 and a hundredth of a second before the
    // clip's end. So 40 / 8 = 5 fits a clip of 6 seconds but becomes 3.99 in one of 4, and the
    // negative position gives 0.
    for (const Case c : {Case{40, 6, 5.0}, Case{40, 4, 3.99}, Case{16, 4, 2.0}, Case{-3, 4, 0.0}}) {
        SCOPED_TRACE(c.positionX);
        const auto wav = std::filesystem::path(SKYBEAT_TEST_TMP) /
                         ("track-sync-" + std::to_string(int(c.clipSeconds)) + ".wav");
        WriteSilentWav(wav, c.clipSeconds);
        auto clip = AudioClip::Open(wav);
        ASSERT_TRUE(clip);
        // The clip has to be set first, since its length limits the time that the sync may choose.
        music_->SetClip(clip);
        level.SetAudioSync(c.positionX);
        EXPECT_NEAR(music_->Time(), c.expected, 1e-3);
    }
}

TEST_F(LevelBuilder, PausesTheMusicOnAFallAndOnAPauseOnly) {
    AudioService::Install(world(), nullptr);
    const auto wav = std::filesystem::path(SKYBEAT_TEST_TMP) / "track-pause.wav";
    WriteSilentWav(wav, 4);
    struct Case {
        const char* what;
        std::function<void(GameManager&)> event;
        bool playing;
    };
    // The events are raised directly rather than through Fall or SetPause, so only the builder's
    // own reaction is tested. The resume comes without a pause before it: the music was playing
    // and must simply go on.
    const Case cases[] = {
        {"a fall", [](GameManager& g) { g.OnFall.Raise(); }, false},
        {"a pause", [](GameManager& g) { g.OnPause.Raise(true); }, false},
        {"a resume leaves the restart to the ball", [](GameManager& g) { g.OnPause.Raise(false); }, true},
        {"a wing rescue", [](GameManager& g) { g.OnSaveOnWings.Raise(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        // The service belongs to a world, so the one made for this case needs its own.
        AudioService::Install(world(), nullptr);
        LevelConfig& level = Build(EveryFourUnits(2));
        music_->SetClip(AudioClip::Open(wav));
        world().StepFrames(1);
        level.PlayAudio();
        world().StepFrames(2);
        // Without this check, the cases that expect silence would also pass if the music had never
        // started.
        ASSERT_TRUE(music_->IsPlaying());
        c.event(*GameManager::Instance());
        world().StepFrames(1);
        EXPECT_EQ(music_->IsPlaying(), c.playing);
    }
}

}  // namespace
}  // namespace sb::testing
