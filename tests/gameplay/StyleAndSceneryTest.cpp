// The run's colour style (index back and forth over four variants, the direction carried from run to
// run, offsets and sky colours applied at once or blended) and the scenery: decor placed beside the
// lane and recycled ahead, the camera easing sideways, followers and spinners.
#include <gtest/gtest.h>

#include "gameplay/CameraFollowerX.h"
#include "gameplay/DecorPool.h"
#include "gameplay/FingerTutor.h"
#include "gameplay/Follow.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/RotateOnEnable.h"
#include "gameplay/StyleSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sb::testing {
namespace {

// Opaque grey. The sky tests also use it to state the colour they expect.
Color Grey(float v) {
    return {v, v, v, 1};
}

std::shared_ptr<StyleSettings> FourSkyStyle() {
    auto style = std::make_shared<StyleSettings>();
    style->OffsetMaterial = {0.25f, 0};
    StyleResources r;
    r.sourceMaterial = Material::Create("Platform");
    for (int i = 0; i < 4; ++i)
        r.skyBoxes.push_back(
            Material::SkyGradient("Sky", Grey(0.1f * float(i)), Grey(0.5f + 0.1f * float(i))));
    r.horizons = {Material::Create("H")};
    r.particles = {Material::Create("P0"), Material::Create("P1")};
    style->BindResources(std::move(r));
    return style;
}

// The tween engine goes into the world before any object exists. owner_ points into world_ and is
// the component handed to NextColor; it stays valid only as long as world_ does.
class StyleAndScenery : public ::testing::Test {
protected:
    StyleAndScenery() {
        TweenEngine::Install(world_);
        owner_ = &world_.CreateObject("Owner").Add<MeshRenderer>();
    }
    World world_;
    Component* owner_;
};

TEST_F(StyleAndScenery, TheColourIndexRunsBackAndForthAndItsDirectionCarriesOver) {
    struct Case {
        const char* what;
        int32_t start;
        int32_t direction;  // left by an earlier run
        std::vector<int32_t> steps;
    };
    // In the last case there is no index below 0, so the first step turns the direction and goes
    // to 1, and the next goes on to 2.
    const Case cases[] = {
        {"from 0 up and back", 0, 1, {1, 2, 3, 2, 1, 0, 1}},
        {"from 2: the first step reaches the fourth sky", 2, 1, {3, 2, 1, 0, 1}},
        {"from 0 heading down: the direction turns", 0, -1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto style = FourSkyStyle();
        // Walk to the wanted direction first, as an earlier run would have left it.
        style->InitializeAt(c.direction > 0 ? 0 : 3);
        // The ends force the direction: from 0 a step can only go up to 1, from 3 only down to 2.
        // One step thus leaves the direction at 1 or -1.
        style->NextColor(false, *owner_);
        ASSERT_EQ(style->ColorDirection(), c.direction);
        // The same style object is used again, because the direction is kept in it; a new one
        // would not carry it over.
        style->InitializeAt(c.start);
        EXPECT_EQ(style->ColorDirection(), c.direction) << "a level build keeps the direction";
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            style->NextColor(false, *owner_);
            seen.push_back(style->ColorIndex());
        }
        EXPECT_EQ(seen, c.steps);
    }
}

TEST_F(StyleAndScenery, AColourVariantMovesTheTextureAndTheSkyAtOnceOrBlended) {
    auto style = FourSkyStyle();
    style->InitializeAt(2);
    // This handle is kept through the steps below, so the offset checks also show that a colour
    // step changes the run's material in place.
    const MaterialPtr run = style->Material();
    ASSERT_TRUE(run && style->SkyBox());
    EXPECT_EQ(run->MainTextureOffset(), (Vector2{0.5f, 0}));
    style->NextColor(false, *owner_);  // to 3
    EXPECT_EQ(run->MainTextureOffset(), (Vector2{0.75f, 0}));
    EXPECT_EQ(style->SkyBox()->GetColor("_Color2"), Grey(0.8f));

    // At 3 the direction turns, so this step goes back to 2 and the offset has to travel from 0.75
    // to 0.5.
    style->NextColor(true, *owner_);  // to 2, blended
    EXPECT_EQ(run->MainTextureOffset(), (Vector2{0.75f, 0})) << "a blend starts where it was";
    world_.StepSeconds(0.2);
    const Vector2 halfway = run->MainTextureOffset();
    EXPECT_GT(halfway.x, 0.5f);
    EXPECT_LT(halfway.x, 0.75f);
    // 0.7 s after the step the blend is over, so the end values are compared exactly.
    world_.StepSeconds(0.5);
    EXPECT_EQ(run->MainTextureOffset(), (Vector2{0.5f, 0}));
    EXPECT_EQ(style->SkyBox()->GetColor("_Color1"), Grey(0.2f));

    auto again = style->Material();
    style->InitializeAt(0);
    EXPECT_NE(style->Material(), again) << "every level build makes a fresh run material";
}

TEST_F(StyleAndScenery, DecorFloatsAtAlternatingSidesAndMovesAheadOncePassed) {
    GameObject& root = world_.CreateObject("Level");
    LevelMovement& movement = root.Add<LevelMovement>();
    movement.Speed = 8;
    DecorPool& decor = world_.CreateObject("Decor").Add<DecorPool>();
    decor._count = 6;
    decor._levelMovement = &movement;
    decor._prefab = {MakeTemplate("Rock", [](GameObject& r) { r.Add<MeshRenderer>(); })};
    decor._materialOffsets = {{0, 0}, {0.5f, 0}};
    world_.StepFrames(1);
    ASSERT_EQ(decor.Objects().size(), 6u);
    EXPECT_FLOAT_EQ(decor.Interval(), 56.0f);
    EXPECT_EQ(decor.Materials().size(), 2u);
    // The six stand at z = 2, 9, 16, 23, 30 and 37, even ones around x = 2.4 and odd ones around
    // -2.4. Each may be shifted sideways by up to 0.5, so x and y are checked as ranges.
    for (size_t j = 0; j < 6; ++j) {
        const Vector3 p = decor.Objects()[j]->Position();
        EXPECT_FLOAT_EQ(p.z, 2.0f + 7.0f * float(j));
        EXPECT_NEAR(p.x, j % 2 == 0 ? 2.4f : -2.4f, 0.5f + 1e-5f);
        EXPECT_GE(p.y, 1.3f);
        EXPECT_LE(p.y, 2.2f);
        EXPECT_EQ(decor.Objects()[j]->Parent(), &root.GetTransform()) << "decor rides on the track";
    }
    // Keeping the pointer lets the checks below tell a moved object from a newly created one.
    Transform* first = decor.Objects()[0].Get();
    // The decor are children of the root, so all of them shift by -6.5: the first to -4.5, the
    // second only to 2.5, which is still ahead.
    root.GetTransform().SetPosition({0, 0, -6.5f});  // the first is at -4.5
    world_.StepSeconds(1.9);
    EXPECT_EQ(decor.Objects()[0].Get(), first) << "the first check comes 2 s after the first frame";
    world_.StepSeconds(0.2);
    EXPECT_EQ(decor.Objects()[5].Get(), first);
    // The moved object goes 7 beyond the last one, which was built at 37 and now stands at 30.5:
    // 30.5 + 7 = 37.5. It also becomes the last in the list.
    EXPECT_FLOAT_EQ(first->Position().z, 37.0f + 7.0f - 6.5f);
    EXPECT_NEAR(first->Position().x, 2.4f, 0.5f + 1e-5f) << "opposite to the last placed, which was left";
    world_.StepSeconds(0.2);
    EXPECT_EQ(decor.Objects()[0]->Position().z, 9.0f - 6.5f) << "one object per check, and only when passed";
}

TEST_F(StyleAndScenery, TheCameraEasesTowardTheBallsXOnly) {
    GameObject& ball = world_.CreateObject("Ball");
    GameObject& cam = world_.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 4, -7});
    auto& follower = cam.Add<CameraFollowerX>();
    follower._target = &ball.GetTransform();
    // At 60 frames per second a rate of 6 closes 6/60 = 0.1 of the gap each frame. The first frame
    // covers 0.2 of the 2 units, and after 2 s about 2 * 0.9^120 is left, far below the 1e-3
    // allowed.
    follower._lerpRate = 6;
    GameObject& light = world_.CreateObject("Light");
    // Follow serves as the contrast: it takes the target's whole position, where the camera keeps
    // its own y and z.
    light.Add<Follow>()._target = &ball.GetTransform();
    world_.StepFrames(1);
    ball.GetTransform().SetPosition({2, 0.5f, 0});
    world_.StepFrames(1);
    EXPECT_NEAR(cam.GetTransform().Position().x, 2.0f * 0.1f, 1e-5f) << "a tenth of the gap at 60 fps";
    world_.StepSeconds(2);
    EXPECT_NEAR(cam.GetTransform().Position().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam.GetTransform().Position().y, 4.0f);
    EXPECT_FLOAT_EQ(cam.GetTransform().Position().z, -7.0f);
    EXPECT_EQ(light.GetTransform().Position(), (Vector3{2, 0.5f, 0}));
}

TEST_F(StyleAndScenery, RotateOnEnableTurnsBackwardsAboutZEveryTenSeconds) {
    GameObject& spinner = world_.CreateObject("Spinner");
    spinner.Add<RotateOnEnable>();
    world_.StepFrames(1);
    // A quarter of the ten-second turn. Going backwards it reaches -90 degrees, which is read back
    // as 270. One frame is worth 0.6 degrees, so the tolerance of 1 covers the extra first frame.
    world_.StepSeconds(2.5);
    const Vector3 e = spinner.GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.z, 270.0f, 1.0f);  // -90 degrees
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
}

TEST_F(StyleAndScenery, TheFingerHintFadesInAndSwingsBackAndForth) {
    GameObject& finger = world_.CreateObject("Finger");
    UiRect& rect = finger.Add<UiRect>();
    Image& image = finger.Add<Image>();
    // The alpha set before the component runs is the one the fade ends at, so half a second in,
    // the image is at half of 0.8.
    image.SetAlpha(0.8f);
    finger.Add<FingerTutor>();
    world_.StepFrames(1);
    EXPECT_NEAR(image.Alpha(), 0.0f, 1e-4f) << "from fully transparent";
    world_.StepSeconds(0.5);
    EXPECT_NEAR(image.Alpha(), 0.4f, 0.02f) << "linear";
    world_.StepSeconds(0.7);  // 1.2 s: at the swing's end
    EXPECT_FLOAT_EQ(image.Alpha(), 0.8f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 300.0f, 2.0f);
    // The swing takes 1.2 s each way between x = 0 and x = 300, so this second stretch ends back
    // at the start.
    world_.StepSeconds(1.2);
    EXPECT_NEAR(rect.AnchoredPosition().x, 0.0f, 2.0f) << "and back";
}

}  // namespace
}  // namespace sb::testing
