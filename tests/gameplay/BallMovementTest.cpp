// The ball: jump durations and heights from the distance to the next platform, the landing check's
// grades and misses, the ride on a moved platform and the roll along a slide, wing flights, pause and
// resume in the middle of a jump, the respawn after a paid continue, the idle bounce and the skins.
#include <cmath>

#include "gameplay/BallFixture.h"
#include "gameplay/TriggerLose.h"
#include "platform/audio/MusicClock.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferencesService.h"

namespace sb::testing {
namespace {

// Runs the ball over short tracks and compares its motion with the music. At 8 units and 60 frames
// a second, a platform d units ahead is due after d / 8 seconds, so 2.4 units take 0.3 s or 18
// frames. BuildBall lays the track and runs the first frame, and LevelStart begins the run. The
// ball keeps its z at 0 while the level root scrolls towards negative z, which makes the root's
// negated z the distance travelled. Loops over cases call NewWorld before building again.
class Ball : public BallFixture {};

TEST_F(Ball, AJumpLastsTheMusicTimeToTheNextPlatformAndRisesWithItsDistance) {
    struct Case {
        float distance;
        int frames;  // of the jump, at 60 frames a second (the landing is the frame nearest the beat)
        float height;
    };
    const Case cases[] = {
        {2.4f, 18, 1.2f},    // 0.3 s at 8 units a second
        {5.0f, 37, 1.65f},   // 0.625 s = 37.5 frames: lands in the nearer frame; the height is clamped
        {0.15f, 1, 0.1f},    // 1.125 frames; clamped from below
        {0.05f, 30, 1.65f},  // closer than 0.1: treated as 4 units (0.5 s) of its own time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        NewWorld();
        // From the landing on the second platform (the track scrolling) to the third, d ahead.
        PlayerMovement& ball =
            BuildBall({At(0), At(2.4f), At(2.4f + c.distance), At(2.4f + c.distance + 30)});
        Platform* target = level_->LivePlatform(2);
        Game().LevelStart();
        // Stops in the frame of the landing on the second platform, so the count below covers
        // exactly one jump.
        StepUntil([&] { return ball.NextPlatform() == target; });
        ASSERT_TRUE(ball.IsJumping());
        float peak = 0;
        // StepUntil calls this before each step, so the height is sampled in every frame of the
        // jump, the starting one included.
        const int frames = StepUntil([&] {
            peak = std::max(peak, BallY());
            return ball.NextPlatform() != target;
        });
        EXPECT_EQ(frames, c.frames);
        // The expected heights fit half the distance held between 0.1 and 1.65: 2.4 gives 1.2, 5
        // would give 2.5 and is cut to 1.65, and 0.15 would give 0.075 and is raised to 0.1.
        EXPECT_FLOAT_EQ(PlayerMovement::JumpHeight(c.distance), c.height);
        // A jump of a single frame, as at 0.15, has no sample near its top, so the peak is
        // compared for the longer distances only.
        if (c.distance > 1) {
            EXPECT_NEAR(peak, c.height, 0.02f);
        }
    }
}

TEST_F(Ball, LandingsAreJudgedByTheDistanceFromThePlatformsCentreLine) {
    struct Case {
        float offset;
        int perfect, great, missed;
        bool effect;
    };
    // The offsets bracket the limits: Perfect ends between 0.30 and 0.36, and Great ends between
    // 0.89 and 0.91. The negative case shows that the side does not matter.
    const Case cases[] = {
        {0.30f, 1, 0, 0, true},  {0.36f, 0, 1, 0, false}, {0.50f, 0, 1, 0, false},
        {0.89f, 0, 1, 0, false}, {0.91f, 0, 0, 1, false}, {-0.91f, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        NewWorld();
        PlayerMovement& ball = BuildBall({At(0), At(2.4f, PlatformType::Simple, 0, c.offset), At(40)});
        Platform& target = *level_->LivePlatform(1);
        std::vector<ScoreType> scored;
        ScoreManager::Instance()->OnAddScore.Add(
            [&](int32_t, ScoreType type, int32_t, int32_t) { scored.push_back(type); });
        Game().LevelStart();
        // Frame 18 is the landing on the platform 2.4 ahead, so the grade is read in the frame it
        // is given.
        world().StepFrames(18);
        EXPECT_EQ(ball.Stats().perfect, c.perfect);
        EXPECT_EQ(ball.Stats().great, c.great);
        EXPECT_EQ(ball.Stats().missed, c.missed);
        EXPECT_EQ(target.GetTransform().Owner().FindInChildren<ParticleSystem>() != nullptr, c.effect)
            << "the Perfect effect plays on the platform";
        if (c.missed) {
            EXPECT_TRUE(scored.empty());
            EXPECT_NEAR(body_->Velocity().y, -20.0f, 0.5f) << "(and one physics step of gravity)";
            EXPECT_EQ(body_->Velocity().x, 0.0f);
            // Every axis but the vertical stays frozen, so a missed ball drops straight down
            // without drifting or turning.
            EXPECT_EQ(body_->Constraints(), ~RigidbodyConstraints::FreezePositionY) << "falling free";
            EXPECT_EQ(ball.NextPlatform(), &target) << "the missed platform stays the target";
        } else {
            ASSERT_EQ(scored.size(), 1u);
            EXPECT_EQ(scored[0], c.perfect ? ScoreType::Perfect : ScoreType::Great);
            EXPECT_TRUE(ball.IsJumping()) << "and jumps on";
            EXPECT_EQ(body_->Constraints(), RigidbodyConstraints::FreezeAll);
        }
    }
}

TEST_F(Ball, AMissWithoutWingsFallsOntoTheTriggerBelow) {
    // An offset of 1.5 is well outside the 0.91 that already counts as a miss.
    PlayerMovement& ball = BuildBall({At(0), At(2.4f, PlatformType::Simple, 0, 1.5f), At(40)});
    GameObject& trigger = world().CreateObject("Fall");
    trigger.GetTransform().SetPosition({0, -4, 0});
    // Wide enough to lie under the ball wherever it falls, with its top at -3.5, below the track.
    trigger.Add<BoxCollider>(Vector3{30, 1, 30}).SetTrigger(true);
    trigger.Add<TriggerLose>();
    int rescues = 0;
    Game().OnSaveOnWings.Add([&] { ++rescues; });
    Game().LevelStart();
    world().StepFrames(18);
    ASSERT_EQ(ball.Stats().missed, 1);
    // Stepping stops at the first rescue; the limit of 60 frames turns a fall that is never
    // reported into a failed check.
    StepUntil([&] { return rescues > 0; }, 60);
    EXPECT_EQ(rescues, 1) << "the stored wing rescues the first fall";
    EXPECT_TRUE(ball.WingsActive());
    EXPECT_TRUE(wings_->ActiveSelf());
}

TEST_F(Ball, ARideOnAMovedPlatformLastsUntilHalfAUnitBeforeItsBarrier) {
    // The moved platform 2.4 ahead, 6.5 long: its barrier is 6.5 ahead when the ball lands on it.
    PlayerMovement& ball = BuildBall({At(0), At(2.4f, PlatformType::Moved, 6.5f), At(14)});
    auto* moved = dynamic_cast<PlatformMoved*>(level_->LivePlatform(1));
    ASSERT_NE(moved, nullptr);
    Game().LevelStart();
    StepUntil([&] { return ball.MovedPlatform() != nullptr; });
    ASSERT_EQ(ball.MovedPlatform(), moved);
    // The barrier is 6.5 ahead at the landing and the ride ends 0.5 before it: 6 units at 8 a
    // second make 0.75 s.
    EXPECT_FLOAT_EQ(ball.JumpTime(), 0.75f);
    EXPECT_EQ(moved->GetTransform().Parent(), &BallT()) << "the platform rides under the ball";
    EXPECT_TRUE(ball.IsSpinning());
    EXPECT_EQ(ball.SideRotation(), -1);
    BallT().SetPosition({0.7f, 0, 0});  // steering carries the platform along
    // World x minus local x is what the parent contributes, so the platform has followed the ball
    // by the full 0.7 whatever its own offset is.
    EXPECT_FLOAT_EQ(moved->GetTransform().Position().x - moved->GetTransform().LocalPosition().x, 0.7f);
    const float spinBefore = ball._viewT.Get()->LocalEulerAngles().y;
    world().StepFrames(10);
    EXPECT_NE(ball._viewT.Get()->LocalEulerAngles().y, spinBefore) << "the view spins";
    const int frames = StepUntil([&] { return !ball.IsSpinning(); });
    // 0.75 s is 45 frames, of which 10 were stepped above for the spin check.
    EXPECT_NEAR(10 + frames, 45, 1) << "0.75 s after the landing (ends once the spin's time passes it)";
    EXPECT_TRUE(ball.IsJumping()) << "the barrier starts the next jump";
    EXPECT_EQ(ball.MovedPlatform(), nullptr);
    EXPECT_EQ(moved->GetTransform().Parent(), &level_->GetTransform()) << "back under the level root";
}

TEST_F(Ball, ASlideFreesTheBallToFallAndEndsAtItsTrigger) {
    PlayerMovement& ball = BuildBall({At(0), At(2.4f, PlatformType::Slide, 4), At(12)});
    Game().LevelStart();
    StepUntil([&] { return ball.IsSpinning(); });
    ASSERT_TRUE(ball.IsSpinning());
    ASSERT_NE(ball.NextPlatform(), nullptr);
    // The ball stands at z 0, so the platform's z is the distance still to scroll, and dividing it
    // by the speed gives the time left.
    EXPECT_FLOAT_EQ(ball.JumpTime(), ball.NextPlatform()->GetTransform().Position().z / kSpeed)
        << "until the slide's end trigger reaches the ball";
    // The equality above would also hold for a ride of almost no length; this makes sure there is
    // a real one.
    EXPECT_GT(ball.JumpTime(), 0.4f);
    // Unlike the ride on a moved platform in a wing flight, the height is released here so that
    // physics can carry the ball down the slide.
    EXPECT_EQ(body_->Constraints(), ~RigidbodyConstraints::FreezePositionY);
    StepUntil([&] { return !ball.IsSpinning(); });
    EXPECT_EQ(body_->Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(ball.IsJumping());
}

TEST_F(Ball, AWingFlightCatchesAMovedPlatformAndFliesOverAnyOther) {
    struct Case {
        PlatformType kind;
        bool caught;
    };
    for (const Case c : {Case{PlatformType::Moved, true}, Case{PlatformType::Simple, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        NewWorld();
        // The platform lies 1.5 off centre, where an ordinary jump would miss, so any catch is
        // owed to the wings.
        PlayerMovement& ball = BuildBall({At(0), At(4, c.kind, 2, 1.5f), At(30)});
        Platform* offCentre = level_->LivePlatform(1);
        Game().LevelStart();
        ball.ActiveWings();
        EXPECT_FALSE(ball.IsJumping()) << "the flight replaces the jump";
        // A quarter of a second covers 2 of the 4 units, so the ball is at flight height before
        // the platform arrives.
        world().StepSeconds(0.25);
        EXPECT_NEAR(BallY(), PlayerMovement::kWingsHeight, 1e-4f);
        StepUntil([&] { return ball.NextPlatform() != offCentre; }, 60);
        EXPECT_EQ(ball.MovedPlatform() == offCentre, c.caught);
        // A simple platform flown over is still counted as missed, even though the ball does not
        // fall.
        EXPECT_EQ(ball.Stats().missed, c.caught ? 0 : 1);
        EXPECT_EQ(body_->Constraints(), RigidbodyConstraints::FreezeAll) << "nothing falls during the flight";
        world().StepSeconds(3);
        EXPECT_FALSE(ball.WingsActive());
        EXPECT_FALSE(wings_->ActiveSelf());
    }
}

TEST_F(Ball, APauseFreezesTheJumpAndAResumeOneSecondLaterPutsTheMusicAtTheDistanceTravelled) {
    PlayerMovement& ball = BuildBall({At(0), At(2.4f), At(40)});
    Platform* target = level_->LivePlatform(1);
    Game().LevelStart();
    // Half of the 18 frames, so the pause catches the ball near the top of its jump.
    world().StepFrames(9);
    const float hanging = BallY();
    const float rootZ = level_->GetTransform().Position().z;
    ASSERT_LT(rootZ, 0.0f);
    Game().SetPause(true);
    world().StepSeconds(2);
    EXPECT_FLOAT_EQ(BallY(), hanging) << "the ball hangs at its height";
    EXPECT_FLOAT_EQ(level_->GetTransform().Position().z, rootZ) << "the track stands";
    EXPECT_FALSE(music_->IsPlaying());
    music_->SetTime(0.0);  // wherever the music was left, the resume puts it back
    Game().SetPause(false);
    // One frame short of the second that a resume waits; the check after it allows 2 frames for
    // rounding.
    world().StepFrames(59);
    EXPECT_FLOAT_EQ(BallY(), hanging) << "still waiting out the second";
    EXPECT_FALSE(music_->IsPlaying());
    EXPECT_LE(StepUntil([&] { return music_->IsPlaying(); }), 2);
    EXPECT_NEAR(music_->Time(), -level_->GetTransform().Position().z / kSpeed, 1e-4)
        << "the music at the distance travelled (the track restarted in the same frame)";
    // The target changes at the landing, so the music time read next is that of the landing frame,
    // at most half a frame from the beat at 0.3 s.
    StepUntil([&] { return ball.NextPlatform() != target; });
    EXPECT_NEAR(music_->Time(), 2.4 / kSpeed, 0.5 * kFrame) << "the jump went on and landed on the beat";
    EXPECT_EQ(ball.Stats().perfect, 1);
}

TEST_F(Ball, APauseDuringTheSecondBeforeAResumeKeepsTheJumpFrozen) {
    PlayerMovement& ball = BuildBall({At(0), At(2.4f), At(40)});
    Game().LevelStart();
    world().StepFrames(9);
    Game().SetPause(true);
    Game().SetPause(false);
    world().StepSeconds(0.5);
    Game().SetPause(true);
    // Together with the half second above, 1.5 s have passed since the resume, so a resume still
    // pending from it would have restarted the music by now.
    world().StepSeconds(1);
    EXPECT_FLOAT_EQ(ball.SequenceTimeScale(), 0.0f);
    EXPECT_FALSE(music_->IsPlaying());
}

TEST_F(Ball, ARespawnPutsTheBallAboveTheMissedPlatformAndFliesEvenWithNoStoredWing) {
    PreferencesService::Install(world(), std::filesystem::path(SKYBEAT_TEST_TMP) / "respawn")
        .Store()
        .SetInt(GameManager::kWingsKey, 0);
    world().CreateObject("GameManager").Add<GameManager>();  // the newest wins: reads no wings
    PlayerMovement& ball =
        BuildBall({At(0), At(2.4f, PlatformType::Simple, 0, 1.5f), At(30, PlatformType::Simple, 0, 1.5f)});
    Platform* missed = level_->LivePlatform(1);
    Game().LevelStart();
    world().StepFrames(18);
    ASSERT_EQ(ball.Stats().missed, 1);
    world().StepFrames(10);  // falling; the scroll goes on until the fall is reported
    Game().Fall();           // no wing left: the lose screen
    ASSERT_EQ(Game().SaveWingCount(), 0);
    world().StepFrames(30);
    Game().Respawn();
    // The x of 1.5 is the missed platform's offset: the ball is put on its centre line at rest
    // height, wherever it had fallen.
    EXPECT_EQ(BallT().Position(), (Vector3{1.5f, 0, 0}));
    EXPECT_NEAR(missed->GetTransform().Position().z, 0.0f, 1e-4f) << "the track goes back under the ball";
    EXPECT_NEAR(music_->Time(), 2.4 / kSpeed, 1e-3) << "the music at the missed platform's beat";
    EXPECT_EQ(body_->Constraints(), RigidbodyConstraints::FreezeAll);
    // The flight, like a resume, starts about a second later, so at 59 frames the wings must still
    // be off.
    world().StepFrames(59);
    EXPECT_FALSE(ball.WingsActive());
    EXPECT_LE(StepUntil([&] { return ball.WingsActive(); }), 2) << "the flight belongs to the paid continue";
    EXPECT_TRUE(music_->IsPlaying());
    // Platform 2 becomes the target, so the landing that failed is not judged a second time.
    EXPECT_EQ(ball.NextPlatform(), level_->LivePlatform(2)) << "the missed platform counts as reached";
}

TEST_F(Ball, BouncesUntilTheRunStartsAndWearsTheSkinItIsGiven) {
    PlayerMovement& ball = BuildBall({At(0), At(2.4f), At(40)});
    ASSERT_NE(ball.SkinObject(), nullptr) << "the worn skin is created on the first frame";
    SkinnedMeshRenderer* first = SkinRenderer();
    ASSERT_NE(first, nullptr);
    world().StepSeconds(0.15);
    EXPECT_FLOAT_EQ(first->GetBlendShapeWeight(1), 40.0f);
    EXPECT_GT(first->GetBlendShapeWeight(0), 10.0f) << "squashing as it bounces";
    SkinManager::Instance()->ChangeSkin(skinB_);
    // The frame lets the old skin object go before the children of the view are counted; `first`
    // must not be used from here on, so the renderer is fetched anew.
    world().StepFrames(1);
    ASSERT_NE(SkinRenderer(), nullptr);
    EXPECT_EQ(ball.SkinObject()->Name(), "Looks/B.json");
    EXPECT_EQ(ball._viewT.Get()->ChildCount(), 1) << "the old skin is gone";
    Game().LevelStart();
    world().StepFrames(9);
    // Frame 9 is the middle of the jump, where both linear squeeze curves of the fixture read 0.5,
    // a weight of 50.
    EXPECT_NEAR(SkinRenderer()->GetBlendShapeWeight(1), 50.0f, 3.0f) << "the squeeze curves drive the skin";
}

TEST_F(Ball, StopsAtTheFinishAndEveryMoveEndsWithTheRun) {
    PlayerMovement& ball = BuildBall({At(0), At(2.4f)});
    int preFinish = 0;
    Game().OnLevelPreFinish.Add([&] { ++preFinish; });
    Game().LevelStart();
    world().StepFrames(18);  // onto the last platform, then the jump to the finish 4 ahead
    // The 4 units to the finish take 0.5 s, or 30 frames, well within the limit of 60.
    StepUntil([&] { return preFinish > 0; }, 60);
    ASSERT_EQ(preFinish, 1);
    // Two further frames show that no new jump or spin begins once the finish is reached.
    world().StepFrames(2);
    EXPECT_EQ(ball.NextPlatform(), nullptr);
    EXPECT_FALSE(ball.IsJumping() || ball.IsSpinning());
    EXPECT_EQ(BallT().Position().z, 0.0f);
}

}  // namespace
}  // namespace sb::testing
