// The steering: a drag across the screen width moves the target by the sensitivity within the lane,
// the ball eases toward it only on frames in which the finger moves, lifting the finger starts the
// next drag afresh, the keys steer too, and input counts only while the run is in progress.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay/GameManager.h"
#include "gameplay/PlayerInput.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace sb {
namespace {

class Steering : public ::testing::Test {
protected:
    Steering() {
        world.Input().SetScreen(1080, 1920);
        game = &world.CreateObject("GameManager").Add<GameManager>();
        ball = &world.CreateObject("Ball").Add<PlayerInput>();
        world.StepFrames(1);
    }

    // One frame with the first touch in `phase` at pixel x.
    void Touch(TouchPhase phase, float x) {
        InputState& in = world.Input();
        in.touchCount = 1;
        in.touches[0].phase = phase;
        in.touches[0].position = {x, 500};
        in.pointerPosition = {x, 500};
        world.StepFrames(1);
        in.touchCount = 0;
    }
    // A finger put down at `from` and moved to `to` in one step.
    void Drag(float from, float to) {
        Touch(TouchPhase::Began, from);
        Touch(TouchPhase::Moved, to);
    }
    float X() const { return ball->GetTransform().Position().x; }

    World world;
    GameManager* game = nullptr;
    PlayerInput* ball = nullptr;
};

TEST_F(Steering, ADragMovesTheTargetWithinTheLaneAndTheBallEasesTowardIt) {
    struct Case {
        float from, to;
        float target;
    };
    const Case cases[] = {
        {100, 640, 0.5f},  // half the width: half a unit; the ball covers a sixth of it
        {0, 3240, 2.0f},   // three widths: held at the right bound
        {3000, 0, -2.0f},  // held at the left bound
        {540, 540, 0.0f},  // a finger that does not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to - c.from);
        ball->GetTransform().SetPosition({});
        game->OnLevelStart.Raise();
        Drag(c.from, c.to);
        EXPECT_FLOAT_EQ(ball->TargetX(), c.target);
        EXPECT_NEAR(X(), c.target / 6.0f, 1e-5f);
        Touch(TouchPhase::Stationary, c.to);
        EXPECT_NEAR(X(), c.target / 6.0f, 1e-5f) << "a resting finger leaves the ball where it was";
        Touch(TouchPhase::Ended, c.to);
    }
}

TEST_F(Steering, LiftingTheFingerStartsTheNextDragAfresh) {
    game->OnLevelStart.Raise();
    Drag(100, 640);
    const float after = X();
    Touch(TouchPhase::Ended, 640);
    EXPECT_EQ(ball->PreviousTouchPosition(), (Vector2{0, 0}));
    Touch(TouchPhase::Began, 900);  // far from where the last drag ended: no jump of the ball
    EXPECT_FLOAT_EQ(X(), after);
    EXPECT_FLOAT_EQ(ball->TargetX(), after) << "the target starts again from the ball";
    Touch(TouchPhase::Moved, 954);
    EXPECT_NEAR(ball->TargetX(), after + 0.05f, 1e-5f);
}

TEST_F(Steering, TheKeysMoveTheTargetAtAPlayableSpeed) {
    game->OnLevelStart.Raise();
    world.Input().keyHeld[static_cast<size_t>(Key::Right)] = true;
    world.StepSeconds(0.2);
    EXPECT_NEAR(ball->TargetX(), 0.2f * ball->_keySpeed, 0.02f);
    EXPECT_GT(X(), 0.3f);
    world.StepSeconds(2);
    EXPECT_FLOAT_EQ(ball->TargetX(), 2.0f);
    world.Input().keyHeld[static_cast<size_t>(Key::Right)] = false;
    world.Input().keyHeld[static_cast<size_t>(Key::Left)] = true;
    world.StepSeconds(0.1);
    EXPECT_LT(ball->TargetX(), 2.0f);
}

TEST_F(Steering, InputCountsOnlyWhileTheRunIsInProgress) {
    struct Case {
        const char* when;
        std::function<void(GameManager&)> events;
        bool steers;
    };
    const Case cases[] = {
        {"before the first tap", [](GameManager&) {}, false},
        {"after the start", [](GameManager& g) { g.OnLevelStart.Raise(); }, true},
        {"after a fall",
         [](GameManager& g) {
             g.OnLevelStart.Raise();
             g.OnFall.Raise();
         },
         false},
        {"after the finish",
         [](GameManager& g) {
             g.OnLevelStart.Raise();
             g.OnLevelFinish.Raise();
         },
         false},
        {"while paused",
         [](GameManager& g) {
             g.OnLevelStart.Raise();
             g.OnPause.Raise(true);
         },
         false},
        {"after a resume",
         [](GameManager& g) {
             g.OnPause.Raise(true);
             g.OnPause.Raise(false);
         },
         true},
        {"after a respawn",
         [](GameManager& g) {
             g.OnFall.Raise();
             g.OnRespawn.Raise();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        game->OnFall.Raise();  // off, from wherever the last case left it
        ball->GetTransform().SetPosition({});
        c.events(*game);
        Drag(100, 640);
        world.Input().keyHeld[static_cast<size_t>(Key::Left)] = true;
        world.StepFrames(1);
        world.Input().keyHeld[static_cast<size_t>(Key::Left)] = false;
        EXPECT_EQ(X() != 0.0f, c.steers);
        Touch(TouchPhase::Ended, 640);
    }
}

}  // namespace
}  // namespace sb
