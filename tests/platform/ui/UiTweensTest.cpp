// UI tween shortcuts change the value they name, stop with their component, and are killed by target.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiTweens.h"

namespace sb::test {
namespace {

// Runs the tween shortcuts on an image, its rectangle and its group, stepping the world's clock
// and reading the values back. The tweens advance only as the world steps, so each test creates
// them first, then steps past the one-second duration or stops part-way to kill a tween or destroy
// its target.
TEST(UiTweens, EachShortcutReachesItsEndValue) {
    UiTestScene scene;
    Image& img = MakeImage(scene.world, "img", &scene.Root(), {}, {100, 100});
    UiRect& r = UiRect::Of(img.Owner());
    UiGroup& g = img.Owner().Add<UiGroup>();
    img.SetFillMethod(FillMethod::Horizontal);
    tweens::AnchoredXTo(r, 300, 1).SetEase(Ease::Linear);
    tweens::SizeTo(r, {400, 50}, 1);
    tweens::AlphaTo(img, 0.25f, 1);
    tweens::FillTo(img, 0.5f, 1);
    tweens::AlphaTo(g, 0, 1);
    scene.world.StepSeconds(0.5);
    // At 300 units a second, the tolerance of 3 allows for 0.01 s of frame rounding.
    EXPECT_NEAR(r.AnchoredPosition().x, 150, 3);  // linear: half-way at half-time
    scene.world.StepSeconds(0.6);
    EXPECT_NEAR(r.AnchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(r.Size().x, 400, 1e-3f);
    EXPECT_NEAR(img.Alpha(), 0.25f, 1e-5f);
    EXPECT_NEAR(img.FillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(g.Alpha(), 0, 1e-5f);
}

TEST(UiTweens, FromTweenFadesInAndKillByTargetStopsInPlace) {
    UiTestScene scene;
    Image& img = MakeImage(scene.world, "finger", &scene.Root(), {}, {100, 100}, Color{1, 1, 1, 0.8f});
    // From() turns the tween round: it starts at the given 0 and ends at the alpha the image had,
    // 0.8.
    tweens::AlphaTo(img, 0, 1).From();
    scene.world.StepFrames(1);
    EXPECT_LT(img.Alpha(), 0.1f);
    scene.world.StepSeconds(1.1);
    EXPECT_NEAR(img.Alpha(), 0.8f, 1e-5f);

    UiRect& r = UiRect::Of(img.Owner());
    tweens::AnchoredYTo(r, 500, 1);
    scene.world.StepSeconds(0.3);
    const float y = r.AnchoredPosition().y;
    EXPECT_EQ(TweenEngine::Of(scene.world)->KillTweensOf(r), 1);
    // Long enough for the tween to have reached 500 had it survived, so the exact comparison below
    // proves that nothing moved it.
    scene.world.StepSeconds(1);
    EXPECT_EQ(r.AnchoredPosition().y, y);
}

TEST(UiTweens, ATweenOfADestroyedImageEndsSilently) {
    UiTestScene scene;
    Image& img = MakeImage(scene.world, "img", &scene.Root(), {}, {100, 100});
    bool completed = false;
    tweens::FillTo(img, 0, 1).OnComplete([&] { completed = true; });
    // Lets the tween get under way, so that the image is destroyed in the middle of it.
    scene.world.StepFrames(2);
    scene.world.Destroy(img.Owner());
    scene.world.StepSeconds(1.5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenEngine::Of(scene.world)->LiveCount(), 0);
}

}  // namespace
}  // namespace sb::test
