// Platforms: the show animation (from the builder's offset into place, growing from nothing), the sway
// along the motion curve with its 2 s period, what each kind asks of the ball, the slide's trigger and
// stretched body, the finish coins popping in threes, and linking hand-placed platforms.
#include "gameplay/TrackFixture.h"
#include "platform/core/GameObject.h"

namespace sb::testing {
namespace {

class Platforms : public TrackFixture {};

// The first shown frame has to be exactly at the offset and at zero scale, or the platform would
// flash in place before its animation.
TEST_F(Platforms, ShowMovesIntoPlaceFromTheOffsetAndGrowsToTheTemplateScale) {
    struct Case {
        double shownAfter;  // seconds after the level was built
        Vector3 offset;
    };
    // The offset depends on how long after the build a platform is shown: one shown at once uses
    // the early offset, one shown 0.2 s later the late one.
    for (const Case c : {Case{0.0, LevelConfig::kEarlyShowOffset}, Case{0.2, LevelConfig::kLateShowOffset}}) {
        NewWorld();
        LevelConfig& level = Build({At(30, PlatformType::Simple, 0, 2)});
        world().StepSeconds(c.shownAfter);
        MoveRootTo(-25);  // within reach: shown in the next frame
        world().StepFrames(1);
        Transform& t = level.LivePlatform(0)->GetTransform();
        EXPECT_EQ(t.LocalPosition(), (Vector3{2, 0, 30} + c.offset)) << "starts the frame at the offset";
        EXPECT_EQ(t.LocalScale(), Vector3::Zero());
        // The two animations differ in length: by 0.3 s the scale is complete while the position
        // is still on its way, and 0.1 s later the position has arrived too.
        world().StepSeconds(0.3);
        EXPECT_EQ(t.LocalScale(), Vector3::One());
        EXPECT_NE(t.LocalPosition(), (Vector3{2, 0, 30}));
        world().StepSeconds(0.1);
        EXPECT_EQ(t.LocalPosition(), (Vector3{2, 0, 30}));
    }
}

// The curve runs from -1 to 1 over its time 0 to 1, and 2 s of play cover it once. So 0.5 s is
// curve time 0.25 and x = -1 + 2 * 0.25 = -0.5, and 1.5 s gives 0.5. At 2.1 s the curve has
// started over at 0.05, giving -0.9; a motion that turned back at the end would be near 0.9.
TEST_F(Platforms, SwaysAlongItsCurveEveryTwoSecondsUntilHidden) {
    PlatformSetting swaying = At(24);
    swaying.CurveMovement = AnimationCurve::Linear(0, -1, 1, 1);
    LevelConfig& level = Build({At(20), swaying});
    MoveRootTo(-20);
    // One frame shows only the first of the two platforms, which is why the second needs another
    // frame before its sway can be checked.
    world().StepFrames(1);
    Platform& still = *level.LivePlatform(0);
    Platform& b = *level.LivePlatform(1);
    EXPECT_FALSE(still.IsSwaying()) << "a curve without keys: no motion";
    world().StepFrames(1);  // shows the swaying one
    ASSERT_TRUE(b.IsSwaying());
    world().StepFrames(1);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -1.0f, 0.03f);
    world().StepSeconds(0.5);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -0.5f, 0.03f);
    world().StepSeconds(1.0);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, 0.5f, 0.03f);
    world().StepSeconds(0.6);  // 2.1 s: the second period has begun
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -0.9f, 0.03f);
    EXPECT_FLOAT_EQ(b.GetTransform().LocalPosition().z, 24.0f);

    b.Hide();
    EXPECT_FALSE(b.IsSwaying());
    EXPECT_FALSE(b.Owner().ActiveSelf());
    // No frame is stepped after Show, so the return to the curve's start has to happen within the
    // call itself.
    b.Show();
    EXPECT_FLOAT_EQ(b.GetTransform().LocalPosition().x, -1.0f) << "starts again from t = 0";
}

TEST_F(Platforms, EachKindChoosesTheBallsNextMove) {
    LevelConfig& level =
        Build({At(0), At(4, PlatformType::Moved, 2), At(10, PlatformType::Slide, 3)}, {}, 100);
    world().StepFrames(6);
    RecordingRider rider;
    Platform* simple = level.LivePlatform(0);
    auto* moved = dynamic_cast<PlatformMoved*>(level.LivePlatform(1));
    // The slide is the third setting but has index 3: the live list holds one platform more before
    // it than there are settings. Indices of live platforms and of settings must not be mixed.
    auto* slide = dynamic_cast<PlatformSlide*>(level.LivePlatform(3));
    ASSERT_TRUE(moved && slide);
    simple->SetJumpTrigger(rider);
    moved->SetJumpTrigger(rider);
    slide->SetJumpTrigger(rider);
    // The slide's next platform is its own end trigger, which asks for a plain jump. That is how
    // the ball gets off the slide.
    slide->NextPlatform()->SetJumpTrigger(rider);
    EXPECT_EQ(rider.calls, (std::vector<std::string>{"jump", "moved", "slide", "jump"}));
    EXPECT_TRUE(TweenEngine::Of(world())->IsTweening(simple->GetTransform())) << "a plain landing shakes";
    EXPECT_FALSE(TweenEngine::Of(world())->IsTweening(slide->NextPlatform()->GetTransform()))
        << "the slide's end does not";
}

// The rider takes the platform as a child, and from then on the ball decides its place. If the
// sway kept writing the local x, the platform would slide out from under the ball.
TEST_F(Platforms, AMovedPlatformStopsSwayingOnceTheBallRidesIt) {
    PlatformSetting setting = At(4, PlatformType::Moved, 2);
    setting.CurveMovement = AnimationCurve::Linear(0, -1, 1, 1);
    LevelConfig& level = Build({At(0), setting}, {}, 100);
    world().StepFrames(3);
    Platform& moved = *level.LivePlatform(1);
    ASSERT_TRUE(moved.IsSwaying());
    GameObject& ball = world().CreateObject("Ball");
    ball.GetTransform().SetPosition({0.7f, 0, 0});
    struct Rider final : PlatformRider {
        Transform* ball;
        void SimpleJump() override {}
        void SetSlide() override {}
        void SetPlatformMoved(Platform& p) override { p.GetTransform().SetParent(ball); }
    } rider;
    // The pointer has no initial value, so it must be set before SetJumpTrigger makes the rider
    // use it.
    rider.ball = &ball.GetTransform();
    moved.SetJumpTrigger(rider);
    world().StepSeconds(1.0);
    EXPECT_FALSE(moved.IsSwaying());
    EXPECT_NEAR(moved.GetTransform().Position().x, 0.7f, 1e-4f) << "it stays under the ball";
}

// With the slide at z 10 and a length of 6, the trigger sits at local z 6 and the tail ends at 10
// + 6 = 16. The stretched body measures 6.5, half a unit more than the length.
TEST_F(Platforms, ASlideHandsItsPlaceInTheChainToItsStretchedEndTrigger) {
    LevelConfig& level = Build({At(10, PlatformType::Slide, 6), At(20)}, {}, 100);
    auto* slide = dynamic_cast<PlatformSlide*>(level.LivePlatform(0));
    ASSERT_NE(slide, nullptr);
    auto* trigger = dynamic_cast<PlatformTrigger*>(slide->NextPlatform());
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->NextPlatform(), level.LivePlatform(1)) << "slide -> trigger -> next";
    EXPECT_EQ(trigger->GetTransform().LocalPosition(), (Vector3{0, 0, 6}));
    EXPECT_FLOAT_EQ(trigger->ScaleTransform->LocalScale().z, 6.5f);
    EXPECT_FLOAT_EQ(slide->TailPositionZ(), 16.0f);
}

TEST_F(Platforms, FinishCoinsPopInThreesATenthOfASecondApart) {
    LevelConfig& level = Build({At(0)}, {}, 100);
    world().StepFrames(2);
    ASSERT_TRUE(level.IsFinish());
    // The finish is taken as the last live platform, so the check that the level has reached it
    // must come first.
    auto* finish = dynamic_cast<PlatformFinish*>(level.LivePlatform(level.LivePlatformCount() - 1));
    ASSERT_NE(finish, nullptr);
    world().StepFrames(1);  // the finish's first frame
    const double created = world().Time().time;
    // -1 marks a coin that has not grown yet. Only the first frame with a positive scale is
    // recorded, so later growth does not move the time.
    std::vector<double> firstGrowth(kFinishCoins, -1);
    while (world().Time().time - created < 2.0) {
        world().StepFrames(1);
        for (int i = 0; i < kFinishCoins; ++i)
            if (firstGrowth[i] < 0 && finish->_coinsTransforms[i]->LocalScale().x > 0)
                firstGrowth[i] = world().Time().time - created;
    }
    for (int i = 0; i < kFinishCoins; ++i)
        EXPECT_NEAR(firstGrowth[i], 1.0 + (i / 3) * 0.1, 2 * kFrame) << "coin " << i;
    EXPECT_FLOAT_EQ(finish->_coinsTransforms[0]->LocalScale().x, 1.0f);
    EXPECT_TRUE(TweenEngine::Of(world())->IsTweening(*finish->_coinsTransforms[11]))
        << "the coins keep spinning";
}

TEST_F(Platforms, GenerateMapLinksHandPlacedPlatformsByDistance) {
    for (bool design : {false, true}) {
        // Links are stored on the platforms, so the second pass needs a new world to show that it
        // wrote its own.
        NewWorld();
        LevelConfig& level = Build({}, {}, 0);
        level.DesignMode = design;
        std::vector<Platform*> placed;
        // Created out of order on purpose: index 0 is at z 8, index 1 at 0 and index 2 at 4. The
        // links have to follow the distance, giving 1, 2, 0, and the farthest platform has no next
        // one.
        for (float z : {8.0f, 0.0f, 4.0f}) {
            GameObject& o = world().CreateObject("P", &Root());
            o.GetTransform().SetLocalPosition({0, 0, z});
            placed.push_back(&o.Add<Platform>());
        }
        std::vector<Platform*> chain = level.GenerateMap();
        EXPECT_EQ(placed[1]->NextPlatform(), placed[2]);
        EXPECT_EQ(placed[2]->NextPlatform(), placed[0]);
        EXPECT_EQ(placed[0]->NextPlatform(), nullptr);
        if (design)
            EXPECT_EQ(chain, (std::vector<Platform*>{placed[1], placed[2], placed[0]}));
        else
            EXPECT_TRUE(chain.empty()) << "in play the links are written but nothing is returned";
    }
}

}  // namespace
}  // namespace sb::testing
