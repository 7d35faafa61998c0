// Contact callbacks: both objects hear a contact with the other side and the normal pointing toward
// themselves; triggers report without pushing; re-enabling a collider (even between two steps) or
// re-entering a trigger raises a new contact, staying inside does not; a collider switched off in its
// own callback stays quiet; colliders follow transforms moved by game code (a scrolling track); the
// body's object hears its child colliders.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace sb::test {
namespace {

using RC = RigidbodyConstraints;

TEST_F(PhysicsFixture, BothSidesHearTheOtherWithTheirOwnNormal) {
    Box floor = MakeBox({0, -0.5f, 0}, {4, 1, 4});
    Ball ball = MakeBall({0.5f, 1, 0});
    world.StepSeconds(1.0);
    ASSERT_EQ(1, ball.recorder->contacts);
    ASSERT_EQ(1, floor.recorder->contacts);
    const Contact& onBall = ball.recorder->last;
    EXPECT_EQ(floor.go, onBall.other.Get());
    EXPECT_EQ(floor.collider, onBall.otherCollider.Get());
    EXPECT_FALSE(onBall.isTrigger);
    EXPECT_NEAR(1.0f, onBall.normal.y, 1e-4f);  // from the floor toward the ball
    EXPECT_NEAR(0.5f, onBall.point.x, 1e-3f);
    EXPECT_NEAR(0.0f, onBall.point.y, 1e-3f);
    const Contact& onFloor = floor.recorder->last;
    EXPECT_EQ(ball.go, onFloor.other.Get());
    EXPECT_NEAR(-1.0f, onFloor.normal.y, 1e-4f);
}

TEST_F(PhysicsFixture, TriggerEnterTable) {
    // A locked ball (moved only by game code) and a trigger box around x in -1..1.
    Box trigger = MakeBox({0, 0, 0}, {2, 2, 2}, true);
    Ball ball = MakeBall({5, 0, 0}, 0.5f, RC::FreezeAll);
    struct Step {
        const char* what;
        std::function<void()> act;
        int triggersAfter;
    };
    const Step steps[] = {
        {"outside", [] {}, 0},
        {"moved inside",
         [&] {
             ball.T().SetPosition({0, 0, 0});
         },
         1},
        {"staying inside",
         [&] {
             ball.T().SetPosition({0.3f, 0, 0});
         },
         1},
        {"touching the side from outside",
         [&] {
             ball.T().SetPosition({1.5f, 0, 0});
         },
         1},
        {"left",
         [&] {
             ball.T().SetPosition({3, 0, 0});
         },
         1},
        {"re-entered",
         [&] {
             ball.T().SetPosition({0, 0, 0});
         },
         2},
        {"trigger off for a step", [&] { trigger.collider->SetEnabled(false); }, 2},
        {"trigger back on", [&] { trigger.collider->SetEnabled(true); }, 3},
        {"ball collider off and on between steps",
         [&] {
             ball.collider->SetEnabled(false);
             ball.collider->SetEnabled(true);
         },
         4},
        {"trigger object deactivated", [&] { trigger.go->SetActive(false); }, 4},
        {"trigger object active again", [&] { trigger.go->SetActive(true); }, 5},
    };
    for (const Step& s : steps) {
        s.act();
        world.StepFrames(1);
        EXPECT_EQ(s.triggersAfter, ball.recorder->triggers) << s.what;
        EXPECT_EQ(s.triggersAfter, trigger.recorder->triggers) << s.what;
    }
    EXPECT_EQ(0, ball.recorder->contacts);
    EXPECT_TRUE(ball.recorder->last.isTrigger);
    EXPECT_EQ((Vector3{0, 0, 0}), ball.T().Position());  // a trigger never pushes
}

// Switches its own collider off on the first contact, like a finish line that counts once.
class OnceOnly final : public Component {
public:
    int heard = 0;
    void OnContactEnter(const Contact&) override {
        ++heard;
        Owner().Find<Collider>()->SetEnabled(false);
    }
};

TEST_F(PhysicsFixture, ColliderSwitchedOffInItsCallbackStaysQuiet) {
    GameObject& finish = world.CreateObject("Finish");
    finish.Add<BoxCollider>(Vector3{2, 2, 2});
    auto& once = finish.Add<OnceOnly>();
    Ball ball = MakeBall({0, 0, 0}, 0.5f, RC::FreezeAll);
    world.StepFrames(1);
    EXPECT_EQ(1, once.heard);
    EXPECT_EQ(1, ball.recorder->contacts);
    ball.T().SetPosition({5, 0, 0});
    world.StepFrames(1);
    ball.T().SetPosition({0, 0, 0});
    world.StepFrames(3);
    EXPECT_EQ(1, once.heard);
    EXPECT_EQ(1, ball.recorder->contacts);
}

// Destroys its object on contact, like a collected score ball.
class Collectable final : public Component {
public:
    void OnTriggerEnter(const Contact&) override { GetWorld().Destroy(Owner()); }
};

TEST_F(PhysicsFixture, ContactsFollowATrackMovedByGameCode) {
    // A level root carries the platforms and pickups toward a locked ball at the origin, 6 units a second.
    GameObject& root = world.CreateObject("Level");
    Box platform = MakeBox({0, -0.5f, 4}, {2, 1, 1}, false, &root.GetTransform());
    Box pickup = MakeBox({0, 0, 8}, {0.5f, 0.5f, 0.5f}, true, &root.GetTransform());
    pickup.go->Add<Collectable>();
    Ball ball = MakeBall({0, 0.5f, 0}, 0.5f, RC::FreezeAll);
    Ref<GameObject> pickupRef(pickup.go);
    for (int frame = 0; frame < 120; ++frame) {
        Transform& t = root.GetTransform();
        t.SetPosition(t.Position() - Vector3{0, 0, 6.0f / 60});
        world.StepFrames(1);
    }
    EXPECT_EQ(1, ball.recorder->contacts);  // the platform passed under it once
    EXPECT_EQ(1, platform.recorder->contacts);
    EXPECT_EQ(1, ball.recorder->triggers);  // the pickup was met once, then destroyed
    EXPECT_FALSE(pickupRef.IsAlive());
    EXPECT_NEAR(0.5f, ball.T().Position().y, 1e-5f);
}

TEST_F(PhysicsFixture, TheBodysObjectHearsItsChildColliders) {
    GameObject& player = world.CreateObject("Player");
    player.GetTransform().SetPosition({0, 3, 0});
    player.Add<Rigidbody>().SetConstraints(RC::FreezeAll);
    auto& playerEars = player.Add<ContactRecorder>();
    GameObject& shell = world.CreateObject("Shell", &player.GetTransform());
    shell.Add<SphereCollider>(0.5f);
    auto& shellEars = shell.Add<ContactRecorder>();
    Box zone = MakeBox({0, 0, 0}, {2, 2, 2}, true);
    world.StepFrames(1);
    EXPECT_EQ(0, playerEars.triggers);
    player.GetTransform().SetPosition({0, 0, 0});
    world.StepFrames(1);
    EXPECT_EQ(1, playerEars.triggers);
    EXPECT_EQ(1, shellEars.triggers);
    EXPECT_EQ(1, zone.recorder->triggers);
    EXPECT_EQ(&shell, zone.recorder->last.other.Get());
}

TEST_F(PhysicsFixture, PairsWithoutABodyAreNotTested) {
    Box a = MakeBox({0, 0, 0}, {2, 2, 2});
    Box b = MakeBox({0.5f, 0, 0}, {2, 2, 2}, true);
    world.StepFrames(3);
    EXPECT_EQ(0, a.recorder->contacts + a.recorder->triggers + b.recorder->contacts + b.recorder->triggers);
    EXPECT_EQ(0u, physics.TouchingPairCount());
}

TEST_F(PhysicsFixture, TwoDynamicSpheresPushEachOtherApart) {
    Ball a = MakeBall({-0.3f, 0, 0});
    Ball b = MakeBall({0.3f, 0, 0});
    physics.SetGravity({0, 0, 0});
    world.StepFrames(2);
    EXPECT_NEAR(1.0f, Vector3::Distance(a.T().Position(), b.T().Position()), 1e-3f);
    EXPECT_NEAR(0.0f, a.T().Position().x + b.T().Position().x, 1e-4f);  // evenly
    EXPECT_EQ(1, a.recorder->contacts);
    EXPECT_EQ(1, b.recorder->contacts);
}

}  // namespace
}  // namespace sb::test
