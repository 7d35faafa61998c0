// Material tween shortcuts: a sky's named colours and a platform material's texture offset reach their
// end values over the duration, from-tweens jump and come back, a missing colour is reported and added,
// the owner bounds the tween (killing by owner, destroying it), and every renderer sharing the material
// sees the change.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MaterialTweens.h"
#include "platform/render/MeshRenderer.h"

namespace sb {
namespace {

struct MaterialTweens : ::testing::Test {
    World world;
    GameObject& owner = world.CreateObject("Style");
    MaterialPtr sky = Material::SkyGradient("Sky", Color(1, 0, 0), Color(0, 0, 1));
    MaterialPtr platform = Material::Create("Platform");
};

TEST_F(MaterialTweens, ColoursAndOffsetsReachTheirEnds) {
    tweens::ColorTo(owner, sky, "_Color1", Color(0, 1, 0), 0.6f).SetEase(Ease::Linear);
    tweens::ColorTo(owner, sky, "_Color2", Color(1, 1, 1), 0.6f);
    tweens::TextureOffsetTo(owner, platform, {0.75f, 0}, 0.4f).SetEase(Ease::Linear);
    world.StepSeconds(0.2);
    // Part way: between the start and the end values.
    EXPECT_GT(platform->MainTextureOffset().x, 0.1f);
    EXPECT_LT(platform->MainTextureOffset().x, 0.7f);
    EXPECT_GT(sky->GetColor("_Color1").g, 0.05f);
    EXPECT_LT(sky->GetColor("_Color1").g, 0.95f);
    world.StepSeconds(0.6);
    EXPECT_EQ((Vector2{0.75f, 0}), platform->MainTextureOffset());
    EXPECT_EQ(Color(0, 1, 0), sky->GetColor("_Color1"));
    EXPECT_EQ(Color(1, 1, 1), sky->GetColor("_Color2"));
}

TEST_F(MaterialTweens, FromTweenJumpsThenReturns) {
    platform->SetMainTextureOffset({0.25f, 0});
    tweens::TextureOffsetTo(owner, platform, {1, 1}, 0.5f).From();
    EXPECT_EQ((Vector2{1, 1}), platform->MainTextureOffset());
    world.StepSeconds(0.6);
    EXPECT_EQ((Vector2{0.25f, 0}), platform->MainTextureOffset());
}

TEST_F(MaterialTweens, MissingColourIsReportedAndAdded) {
    LogCapture log;
    tweens::ColorTo(owner, sky, "_Color3", Color(1, 1, 1), 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no colour '_Color3'"));
    world.StepSeconds(0.2);
    EXPECT_EQ(Color(1, 1, 1), sky->GetColor("_Color3"));
}

TEST_F(MaterialTweens, TheOwnerBoundsTheTween) {
    tweens::ColorTo(owner, sky, "_Color1", Color(0, 1, 0), 1.0f);
    world.StepSeconds(0.2);
    const Color mid = sky->GetColor("_Color1");
    EXPECT_EQ(1, TweenEngine::Of(world)->KillTweensOf(owner));
    world.StepSeconds(1.0);
    EXPECT_EQ(mid, sky->GetColor("_Color1"));

    GameObject& shortLived = world.CreateObject("Effect");
    tweens::TextureOffsetTo(shortLived, platform, {1, 0}, 1.0f);
    world.Destroy(shortLived);
    world.StepFrames(1);  // destroyed at the end of this frame
    const Vector2 left = platform->MainTextureOffset();
    world.StepSeconds(1.0);
    EXPECT_EQ(left, platform->MainTextureOffset());
    EXPECT_LT(left.x, 0.1f);
}

TEST_F(MaterialTweens, EveryRendererSharingTheMaterialChangesAtOnce) {
    auto& a = world.CreateObject("A").Add<MeshRenderer>(platform);
    auto& b = world.CreateObject("B").Add<MeshRenderer>(platform);
    tweens::TextureOffsetTo(owner, platform, {0.5f, 0}, 0.1f);
    world.StepSeconds(0.2);
    EXPECT_EQ((Vector2{0.5f, 0}), a.GetMaterial()->MainTextureOffset());
    EXPECT_EQ(a.GetMaterial()->MainTextureOffset(), b.GetMaterial()->MainTextureOffset());
}

}  // namespace
}  // namespace sb
