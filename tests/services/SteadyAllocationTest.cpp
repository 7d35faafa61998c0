// Steady play with effects and sounds allocates nothing: once the pools, the tween engine and the
// source have warmed up, spawning, returning and playing reuse what they have.
#include <gtest/gtest.h>

#include "services/FxTestScene.h"
#include "services/SoundManager.h"
#include "support/AllocationCounter.h"

// GCC's -Wmismatched-new-delete cannot see that the replaced new and delete pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
SB_DEFINE_ALLOCATION_HOOKS()
#pragma GCC diagnostic pop

namespace sb {
namespace {

TEST(SteadyAllocation, SpawningReturningAndPlayingSoundsAllocateNothing) {
    test::FxTestScene scene({2, 3, 1, 1});
    World& world = scene.world;
    auto settings = std::make_shared<SoundSettings>();
    settings->soundDatas.push_back({AssetRef("Sounds/Coin.wav"), 1, 1, ""});
    SoundManager& sound = world.CreateObject("Sound").Add<SoundManager>();
    sound.SetSettings(settings, {test::TestClip("Coin")});
    GameObject& platform = world.CreateObject("Platform");

    auto playRound = [&] {
        for (int i = 0; i < 3; ++i) {
            scene.fx->SpawnFX(FxEnum::Coin, {0, 1, float(i)}, &platform.GetTransform(), 1.0f);
            scene.fx->SpawnFX(FxEnum::PerfectPoint, {0, 0, float(i)}, 1.0f);
            sound.PlaySound(SoundEnum::Coin);
            world.StepFrames(5);
        }
        world.StepSeconds(1.1);
    };
    world.StepFrames(1);
    playRound();  // warm-up: pools, tween slots, voice and children lists reach their size
    playRound();

    test::AllocationCounter counter;
    playRound();
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_EQ(scene.fx->IdleCount("Coin"), 3);
}

}  // namespace
}  // namespace sb
