// The effect service: pre-filled pools that grow and are reused, placement on a parent, the real-time
// play time, the template's rotation on reuse, effects whose parent goes away, registration and
// configuration errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"
#include "services/FxTestScene.h"

namespace sb {
namespace {

using test::FxTestScene;

// Seconds an effect plays before it goes back to its pool. The waits below are derived from it, so
// it can be changed in one place.
constexpr float kPlayTime = 1.0f;

// Compares by distance, since positions that went through a parent's transform may differ by float
// rounding.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Length() < 1e-4f;
}

TEST(FXManagerPool, PreFilledPoolGrowsWhenBusyAndKeepsEveryReturnedEffect) {
    // Pool sizes in the order of the kinds: PerfectPoint 1, Coin 2, Finish 1, Star 1.
    FxTestScene scene({1, 2, 1, 1});
    World& world = scene.world;
    FXManager& fx = *scene.fx;
    // The pools are filled when the manager starts, which takes a frame. The object count is taken
    // after that, so that it grows only by copies made later.
    world.StepFrames(1);
    ASSERT_EQ(fx.IdleCount("Coin"), 2);
    const size_t objects = world.ObjectCount();

    // Three coins within one second: two come from the pool, one is a new copy.
    std::vector<ParticleSystem*> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(fx.SpawnFX(FxEnum::Coin, {float(i), 0, 0}, kPlayTime));
        ASSERT_NE(first.back(), nullptr);
        EXPECT_TRUE(first.back()->IsEmitting());
        // Spacing the spawns also spaces the returns, which gives the pool a known order for the
        // reuse check at the end.
        world.StepFrames(10);
    }
    EXPECT_EQ(std::set<ParticleSystem*>(first.begin(), first.end()).size(), 3u);
    EXPECT_EQ(world.ObjectCount(), objects + 1);
    EXPECT_EQ(fx.IdleCount("Coin"), 0);

    // A second after the last one all three are idle and stopped: the pool now holds three.
    world.StepSeconds(kPlayTime);
    EXPECT_EQ(fx.IdleCount("Coin"), 3);
    for (ParticleSystem* p : first) {
        EXPECT_TRUE(fx.IsIdle("Coin", *p));
        EXPECT_FALSE(p->IsEmitting());
    }
    EXPECT_EQ(fx.IdleCount("Star"), 1) << "other kinds keep their own pools";

    // Three more reuse them, oldest returned first, and create nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fx.SpawnFX(FxEnum::Coin, {}, kPlayTime), first[size_t(i)]);
    EXPECT_EQ(world.ObjectCount(), objects + 1);
}

TEST(FXManagerPool, EffectPlaysWhereAskedRidesOnItsParentAndIsDetachedOnReturn) {
    FxTestScene scene;
    World& world = scene.world;
    world.StepFrames(1);
    GameObject& platform = world.CreateObject("Platform");
    platform.GetTransform().SetPosition({5, 0, 0});

    ParticleSystem* p =
        scene.fx->SpawnFX(FxEnum::PerfectPoint, {5, 1, 0}, &platform.GetTransform(), kPlayTime);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTransform().Parent(), &platform.GetTransform());
    EXPECT_TRUE(Near(p->GetTransform().Position(), {5, 1, 0}));
    world.StepFrames(1);
    EXPECT_EQ(p->ParticleCount(), 4) << "the burst was emitted";

    // The effect was placed at (5, 1, 0) in world space, one unit above its parent. Moving the
    // parent by 2 along x must carry it to (7, 1, 0).
    platform.GetTransform().SetPosition({7, 0, 0});
    EXPECT_TRUE(Near(p->GetTransform().Position(), {7, 1, 0}));
    world.StepSeconds(kPlayTime);
    EXPECT_EQ(p->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Near(p->GetTransform().Position(), {7, 1, 0})) << "detached where it was";
    EXPECT_TRUE(scene.fx->IsIdle("PerfectPoint", *p));
}

TEST(FXManagerPool, PlayTimeIsRealTimeWhateverTheTimeScale) {
    FxTestScene scene;
    World& world = scene.world;
    world.StepFrames(1);
    // With the scale at zero, a return timed in scaled time would never come due.
    world.SetTimeScale(0);
    ParticleSystem* p = scene.fx->SpawnFX(FxEnum::Star, {}, kPlayTime);
    // The two waits stop on either side of the play time, at 0.9 and 1.1 of it, so both an early
    // and a late return would show.
    world.StepSeconds(kPlayTime * 0.9);
    EXPECT_FALSE(scene.fx->IsIdle("Star", *p));
    world.StepSeconds(kPlayTime * 0.2);
    EXPECT_TRUE(scene.fx->IsIdle("Star", *p));
}

TEST(FXManagerPool, ReusedEffectGetsTheTemplateRotationBackAfterBeingTurnedOnAParent) {
    const Quaternion templateRotation = Quaternion::Euler(0, 45, 0);
    FxTestScene scene({0, 0, 0, 0}, {nullptr, test::TestEffect("Coin", {0, 45, 0}), nullptr, nullptr});
    World& world = scene.world;
    world.StepFrames(1);
    GameObject& slide = world.CreateObject("Slide");
    slide.GetTransform().SetEulerAngles({0, 90, 0});

    ParticleSystem* p = scene.fx->SpawnFX(FxEnum::Coin, {}, &slide.GetTransform(), kPlayTime);
    // The parent already stands at 90 degrees, yet the effect faces the template's 45 in world
    // space: a spawn does not add the parent's rotation.
    EXPECT_LT(Quaternion::Angle(p->GetTransform().Rotation(), templateRotation), 0.01f) << "a new copy";
    slide.GetTransform().SetEulerAngles({0, 120, 0});  // the parent turns while the effect rides on it
    world.StepSeconds(kPlayTime + 0.1);
    ASSERT_TRUE(scene.fx->IsIdle("Coin", *p));
    // The parent turned by 30 degrees, from 90 to 120, and took the effect with it. The effect
    // keeps that turn while idle; the limit of 29 leaves room for rounding.
    EXPECT_GT(Quaternion::Angle(p->GetTransform().Rotation(), templateRotation), 29.0f);

    // The rotation is therefore restored by the spawn, not by the return. The assertion makes sure
    // that this is the same, turned copy.
    ASSERT_EQ(scene.fx->SpawnFX(FxEnum::Coin, {}, kPlayTime), p);
    EXPECT_LT(Quaternion::Angle(p->GetTransform().Rotation(), templateRotation), 0.01f) << "reused";
}

TEST(FXManagerDestroyedParent, EffectGoesWithItsParentAndIsNotReturned) {
    struct Case {
        const char* name;
        bool sameFrameAsReturn;  // the parent is destroyed in the very frame the return is due
    };
    for (const Case c : {Case{"long before the return", false}, Case{"in the frame of the return", true}}) {
        SCOPED_TRACE(c.name);
        FxTestScene scene({0, 1, 0, 0});
        World& world = scene.world;
        world.StepFrames(1);
        GameObject& coin = world.CreateObject("CoinOnTrack");
        if (c.sameFrameAsReturn) {
            // Made before the effect's return, so it runs first in the same pass.
            TweenEngine::Install(world).DelayedCall(
                coin, kPlayTime, [&world, &coin] { world.Destroy(coin); }, true);
        }
        // A Ref becomes false once its object is destroyed, so it can be tested afterwards, when a
        // plain pointer would dangle.
        Ref<ParticleSystem> effect = scene.fx->SpawnFX(FxEnum::Coin, {}, &coin.GetTransform(), kPlayTime);
        ASSERT_TRUE(effect);
        world.StepFrames(10);
        if (!c.sameFrameAsReturn) world.Destroy(coin);
        // Goes past the moment of the return in both cases, so a return that is still pending
        // would meet an effect that no longer exists.
        world.StepSeconds(kPlayTime + 0.1);

        EXPECT_FALSE(effect) << "destroyed with its parent";
        // The only pre-made copy left the pool when it was spawned, and nothing may be put back in
        // its place.
        EXPECT_EQ(scene.fx->IdleCount("Coin"), 0);
        const size_t objects = world.ObjectCount();
        ParticleSystem* next = scene.fx->SpawnFX(FxEnum::Coin, {}, kPlayTime);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(world.ObjectCount(), objects + 1) << "the pool makes a new copy";
        world.StepSeconds(kPlayTime + 0.1);
        EXPECT_EQ(scene.fx->IdleCount("Coin"), 1);
    }
}

TEST(FXManagerDestroyedParent, EffectOnAParentThatWasSwitchedOffComesBackIdleAndSilent) {
    // A template that plays by itself when enabled: coming back to the root must not restart it.
    auto loud = MakeTemplate("Coin", [](GameObject& root) {
        ParticleSettings s;
        s.playOnEnable = true;
        s.bursts = {{0.0f, 4}};
        root.Add<ParticleSystem>(s);
    });
    FxTestScene scene({0, 1, 0, 0}, {nullptr, loud, nullptr, nullptr});
    World& world = scene.world;
    world.StepFrames(1);
    GameObject& platform = world.CreateObject("PooledPlatform");
    ParticleSystem* p = scene.fx->SpawnFX(FxEnum::Coin, {}, &platform.GetTransform(), kPlayTime);
    world.StepFrames(5);
    platform.SetActive(false);  // the level builder pools passed platforms by switching them off
    // The play time has to run out even though the effect and its parent are inactive, so the
    // return cannot depend on either being updated.
    world.StepSeconds(kPlayTime);
    ASSERT_TRUE(scene.fx->IsIdle("Coin", *p));
    // Leaving the inactive platform makes the effect active again, which is what sets off
    // playOnEnable. It has to be active and yet not emitting.
    EXPECT_TRUE(p->Owner().ActiveInHierarchy());
    EXPECT_FALSE(p->IsEmitting());
}

TEST(FXManagerRegistration, OlderInstanceWinsAndAMissingOneIsReported) {
    test::ServicesTestWorld t;
    World& world = t.world;
    LogCapture log;  // these managers have no settings: their start-up complaint is not the point here
    EXPECT_EQ(FXManager::Instance(world), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No FxManager Instance was created in scene"));
    auto& first = world.CreateObject("First").Add<FXManager>();
    GameObject& secondObject = world.CreateObject("Second");
    secondObject.Add<FXManager>();
    // Watches the second object, which is expected to be gone after the next frame.
    Ref<GameObject> second = secondObject;
    world.StepFrames(1);
    EXPECT_FALSE(second) << "the newcomer destroyed its own object";
    EXPECT_EQ(FXManager::Instance(world), &first);

    // A scene reload: the old instance goes, the next one registers.
    world.Destroy(first.Owner());
    // Gives the destruction a frame to take effect; while the old instance is still registered, a
    // newcomer would count as the second one.
    world.StepFrames(1);
    auto& next = world.CreateObject("Next").Add<FXManager>();
    // No frame has passed since the component was added, so registration happens on adding it, not
    // on its first update.
    EXPECT_EQ(FXManager::Instance(world), &next);
}

TEST(FXManagerConfiguration, KindWithoutTemplateIsReportedAndPlaysNothing) {
    struct Case {
        const char* name;
        bool settings;
        FxEnum kind;
        const char* error;
    };
    const Case cases[] = {
        {"no settings set", false, FxEnum::Coin, "no effect settings"},
        {"template did not resolve", true, FxEnum::Finish, "effect 'Finish' has no template"},
        {"value outside the kinds", true, static_cast<FxEnum>(9), "effect '9' has no template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServicesTestWorld t;
        World& world = t.world;
        auto& fx = world.CreateObject("Services").Add<FXManager>();
        if (c.settings) {
            auto settings = std::make_shared<FxSettings>();
            // Four entries, one for each kind. The templates are handed over separately, already
            // resolved, and the null in third place stands for a Finish template that could not be
            // found.
            settings->fxDatas.resize(4, FxData{AssetRef("Templates/Fx/X"), 1});
            fx.SetSettings(settings, {test::TestEffect("PerfectPoint"), test::TestEffect("Coin"), nullptr,
                                      test::TestEffect("Star")});
        }
        // Capturing begins before the first frame, so an error logged at start-up is seen as well
        // as one logged by the spawn.
        LogCapture log;
        world.StepFrames(1);
        // Counted after start-up, when the pools are full, so any difference would come from the
        // failed spawn alone.
        const size_t objects = world.ObjectCount();
        EXPECT_EQ(fx.SpawnFX(c.kind, {}, kPlayTime), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(world.ObjectCount(), objects);
    }
}

TEST(FXManagerRandom, SpawnRandomFXPicksEveryListedKindAndNoOther) {
    // With empty pools and no frames stepped in the loop, nothing is returned in between and each
    // of the 200 spawns makes a new copy.
    FxTestScene scene({0, 0, 0, 0});
    World& world = scene.world;
    world.StepFrames(1);
    const FxEnum kinds[] = {FxEnum::Coin, FxEnum::Star};
    int coins = 0, stars = 0;
    for (int i = 0; i < 200; ++i) {
        ParticleSystem* p = scene.fx->SpawnRandomFX(kinds, {}, kPlayTime);
        ASSERT_NE(p, nullptr);
        const std::string& name = p->Owner().Name();
        ASSERT_TRUE(name == "Coin" || name == "Star") << name;
        (name == "Coin" ? coins : stars)++;
    }
    // An even choice gives about 100 of each with a standard deviation near 7, so 60 lies more
    // than five deviations below and chance alone will hardly ever fail the test.
    EXPECT_GT(coins, 60);
    EXPECT_GT(stars, 60);

    LogCapture log;
    // An empty list leaves nothing to choose from: the call must report that and return null, not
    // pick an index.
    EXPECT_EQ(scene.fx->SpawnRandomFX({}, {}, kPlayTime), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no effect kinds"));
}

}  // namespace
}  // namespace sb
