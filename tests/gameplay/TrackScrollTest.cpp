// The track scroll: its speed, and when it stands: after a fall, while paused and until 1 s after the
// resume, from the finish on, after 100 s of one movement sequence; a respawn moves it again 1 s later.
#include "gameplay/TrackFixture.h"

namespace sb::testing {
namespace {

class TrackScroll : public TrackFixture {
protected:
    float RootZ() { return Root().Position().z; }
    GameManager& Game() { return *GameManager::Instance(); }
};

TEST_F(TrackScroll, MovesTheRootTowardTheBallAtTheTrackSpeed) {
    Build({At(0)});
    world().StepFrames(1);
    ASSERT_FLOAT_EQ(movement_->Speed, 8.0f);
    movement_->StartMovement();
    world().StepSeconds(0.5);
    // The sequence moves once when started and once each frame after: 31 steps of 1/60 s.
    EXPECT_NEAR(RootZ(), -4.0f, 8.0f / 60.0f + 1e-4f);
}

TEST_F(TrackScroll, StandsWhenTheRunSaysSo) {
    struct Case {
        const char* what;
        std::function<void(GameManager&)> event;
        double standsFor;  // seconds after the event the track still stands (0: for good)
    };
    const Case cases[] = {
        {"a fall stops it for good", [](GameManager& g) { g.OnFall.Raise(); }, 0},
        {"the finish stops it for good", [](GameManager& g) { g.OnLevelFinish.Raise(); }, 0},
        {"a pause, then a resume: it moves 1 s after the resume",
         [](GameManager& g) {
             g.OnPause.Raise(true);
             g.OnPause.Raise(false);
         },
         1.0},
        {"a respawn after a fall moves it 1 s later",
         [](GameManager& g) {
             g.OnFall.Raise();
             g.OnRespawn.Raise();
         },
         1.0},
        {"a pause within the second after a resume keeps it standing",
         [](GameManager& g) {
             g.OnPause.Raise(true);
             g.OnPause.Raise(false);
             g.OnPause.Raise(true);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWorld();
        Build({At(0)});
        world().StepFrames(1);
        movement_->StartMovement();
        world().StepFrames(10);
        c.event(Game());
        const float stoppedAt = RootZ();
        world().StepSeconds(c.standsFor > 0 ? c.standsFor - 2 * kFrame : 3.0);
        EXPECT_FLOAT_EQ(RootZ(), stoppedAt) << "standing";
        world().StepFrames(4);
        EXPECT_EQ(RootZ() < stoppedAt, c.standsFor > 0) << "moving again";
    }
}

TEST_F(TrackScroll, OneMovementSequenceEndsAfterAHundredSeconds) {
    Build({At(0)});
    world().StepFrames(1);
    movement_->StartMovement();
    world().StepSeconds(99.9);
    EXPECT_TRUE(movement_->IsMoving());
    world().StepSeconds(0.2);
    EXPECT_FALSE(movement_->IsMoving());
    const float end = RootZ();
    EXPECT_NEAR(end, -800.0f, 0.3f);
    world().StepSeconds(1);
    EXPECT_FLOAT_EQ(RootZ(), end);
}

}  // namespace
}  // namespace sb::testing
