#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GlTestWindow.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace sb {
namespace {

using test::Rgb;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

class GlScenePassTest : public test::GlTest {
protected:
    Camera& AddCamera(World& world, Vector3 position, CameraClear clear = CameraClear::SolidColor,
                      Color background = Color::Black()) {
        GameObject& go = world.CreateObject("camera");
        go.GetTransform().SetPosition(position);
        Camera& camera = go.Add<Camera>();
        camera.SetClearMode(clear);
        camera.SetBackgroundColor(background);
        camera.SetMarkedMain(true);
        return camera;
    }
    static MaterialPtr Unlit(Color c, ShaderKind kind = ShaderKind::Unlit) {
        MaterialPtr m = Material::Create("unlit", kind);
        m->SetMainColor(c);
        return m;
    }
    GameObject& AddMesh(World& world, MeshPtr mesh, MaterialPtr material, Vector3 position, int layer = 0) {
        GameObject& go = world.CreateObject("mesh");
        go.GetTransform().SetPosition(position);
        go.Add<MeshFilter>(std::move(mesh));
        go.Add<MeshRenderer>(std::move(material)).SetLayer(layer);
        return go;
    }
    // One still billboard of `size` units at `at`, of `color` over a material of `kind` with `texture`.
    static void AddLayer(World& world, Vector3 at, float size, Color color, ShaderKind kind,
                         TexturePtr texture) {
        ParticleSettings settings;
        settings.playOnEnable = false;
        settings.speedMin = settings.speedMax = 0;
        settings.lifetimeMin = settings.lifetimeMax = 10;
        settings.sizeMin = settings.sizeMax = size;
        settings.startColor = settings.endColor = color;
        settings.shape = ParticleShape::Point;
        GameObject& go = world.CreateObject("haze");
        go.GetTransform().SetPosition(at);
        ParticleSystem& ps = go.Add<ParticleSystem>(settings);
        MaterialPtr material = Unlit(Color::White(), kind);
        material->SetMainTexture(std::move(texture));
        ps.SetMaterial(material);
        ps.Emit(1);
    }
    // Rows of the centre column whose pixel is near `color`.
    int ColumnRun(Rgb color, int x = kWidth / 2) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            n += test::Near(Pixel(x, y), color, 8) ? 1 : 0;
        return n;
    }
};

TEST_F(GlScenePassTest, SkyGradientBehindAnUnlitBox) {
    World world;
    RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
    AddCamera(world, {0, 0, -5}, CameraClear::Sky);
    AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 0, 0)), {0, 0, 0});
    const DrawStats& stats = Draw(world);

    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), kRed, 2)) << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(test::Near(Pixel(4, kHeight - 2), kBlue, 4)) << "top of the sky: " << Pixel(4, kHeight - 2);
    EXPECT_TRUE(test::Near(Pixel(4, 1), kGreen, 4)) << "bottom of the sky: " << Pixel(4, 1);
    EXPECT_TRUE(test::Near(Pixel(4, kHeight / 2), (Rgb{0, 128, 128}), 4))
        << "middle: " << Pixel(4, kHeight / 2);
    // A 2-unit box 4 units in front of a 60-degree lens covers 0.433 of the half-height each way.
    EXPECT_NEAR(ColumnRun(kRed), 0.433 * kHeight, 4);
    EXPECT_EQ(stats.drawCalls, 2);  // the sky and the box
}

// The benchmark's switch for what a part of the frame costs: a part left out is not drawn, and the
// rest of the picture stays as it was.
TEST_F(GlScenePassTest, LeftOutPartsAreNotDrawn) {
    struct Case {
        uint32_t leftOut;
        Rgb centre;  // the box, or what is behind it
        Rgb bottom;  // the sky's bottom row beside the box
        int drawCalls;
    };
    const Rgb background{0, 0, 0};
    const Case cases[] = {
        {0, kRed, kGreen, 2},
        {Bit(FramePart::Sky), kRed, background, 1},
        {Bit(FramePart::OpaqueSurfaces), Rgb{0, 128, 128}, kGreen, 1},
        {Bit(FramePart::Sky) | Bit(FramePart::OpaqueSurfaces), background, background, 0},
    };
    for (const Case& c : cases) {
        World world;
        RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
        AddCamera(world, {0, 0, -5}, CameraClear::Sky);
        AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 0, 0)), {0, 0, 0});
        renderer_->SetLeftOut(c.leftOut);
        const DrawStats& stats = Draw(world);
        EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), c.centre, 4))
            << "left out " << c.leftOut << ": " << Pixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(test::Near(Pixel(4, 1), c.bottom, 4)) << "left out " << c.leftOut << ": " << Pixel(4, 1);
        EXPECT_EQ(stats.drawCalls, c.drawCalls) << "left out " << c.leftOut;
    }
    renderer_->SetLeftOut(0);
}

// The same shader bodies serve the later browser build: with the "300 es" prefix they must build and
// draw the same picture (desktop drivers with ES 3 compatibility accept that dialect too).
TEST_F(GlScenePassTest, ShadersBuildAndDrawInBothDialects) {
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "the driver has no ES 3 dialect";
    std::vector<Rgb> centres;
    for (GlslDialect dialect : {GlslDialect::Es300, GlslDialect::Desktop330}) {
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(dialect));
        World world;
        RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
        AddCamera(world, {0, 0, -5}, CameraClear::Sky);
        AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 0.5f, 0), ShaderKind::Lit), {0, 0, 0});
        Draw(world);
        centres.push_back(Pixel(kWidth / 2, kHeight / 2));
        EXPECT_TRUE(test::Near(Pixel(4, 1), kGreen, 4))
            << "sky, dialect " << int(dialect) << ": " << Pixel(4, 1);
    }
    EXPECT_TRUE(test::Near(centres[0], centres[1], 1)) << centres[0] << " vs " << centres[1];
    EXPECT_GT(centres[0].r, 50) << "the lit box is drawn";
}

TEST_F(GlScenePassTest, LitFacesAreShadedByTheSceneLight) {
    World world;
    RenderSettings& settings = RenderSettings::Of(world);
    settings.SetLightDirection({0, 0, 1});  // shining along the view: the front face gets all of it
    settings.SetAmbientColor(Color(0.2f, 0.2f, 0.2f));
    AddCamera(world, {0, 0, -5});
    AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 1, 1), ShaderKind::Lit), {0, 0, 0});
    Draw(world);
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), (Rgb{255, 255, 255}), 2));

    settings.SetLightDirection({1, 0, 0});  // grazing the front face: only the ambient share is left
    Draw(world);
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), (Rgb{51, 51, 51}), 3))
        << Pixel(kWidth / 2, kHeight / 2);
}

TEST_F(GlScenePassTest, IdenticalRenderersShareOneInstancedDraw) {
    struct Case {
        const char* name;
        int materials;   // distinct materials, used in turn
        bool ownMeshes;  // every box its own mesh
        int expectedDraws;
    };
    const Case cases[] = {
        {"one mesh, one material", 1, false, 1},
        {"one mesh, two materials", 2, false, 2},
        {"forty meshes", 1, true, 40},
    };
    for (const Case& c : cases) {
        World world;
        AddCamera(world, {0, 0, -30});
        MeshPtr shared = MakeBox({0.8f, 0.8f, 0.8f});
        std::vector<MaterialPtr> materials;
        for (int i = 0; i < c.materials; ++i)
            materials.push_back(Unlit(i == 0 ? Color(1, 0, 0) : Color(0, 1, 0)));
        for (int i = 0; i < 40; ++i)
            AddMesh(world, c.ownMeshes ? MakeBox({0.8f, 0.8f, 0.8f}) : shared,
                    materials[size_t(i % c.materials)], {float(i % 5) * 2 - 4, float(i / 5) * 2 - 7, 0});
        const DrawStats& stats = Draw(world);
        EXPECT_EQ(stats.drawCalls, c.expectedDraws) << c.name;
        EXPECT_EQ(stats.instances, 40) << c.name;
        // Every box landed where its own transform puts it: corner boxes included.
        const Camera* camera = Camera::Main(world);
        for (Vector3 p : {Vector3{-4, -7, 0}, Vector3{4, 7, 0}}) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            EXPECT_FALSE(test::Near(Pixel(int(s.x), int(s.y)), {0, 0, 0}, 10))
                << c.name << " box at " << p.x << "," << p.y;
        }
    }
}

TEST_F(GlScenePassTest, TextureOffsetAndEditsReachTheScreen) {
    World world;
    AddCamera(world, {0, 0, -2});
    auto texture = std::make_shared<Texture>("halves", 2, 1);
    texture->SetFilter(TextureFilter::Point);
    texture->SetPixel(0, 0, Color(1, 0, 0));
    texture->SetPixel(1, 0, Color(0, 1, 0));
    MaterialPtr material = Unlit(Color::White());
    material->SetMainTexture(texture);
    AddMesh(world, MakeQuad({2, 2}), material, {0, 0, 0});
    const int leftX = kWidth / 2 - 40, y = kHeight / 2;

    Draw(world);
    EXPECT_TRUE(test::Near(Pixel(leftX, y), kRed, 2)) << Pixel(leftX, y);
    material->SetMainTextureOffset({0.5f, 0});
    Draw(world);
    EXPECT_TRUE(test::Near(Pixel(leftX, y), kGreen, 2)) << "offset by half: " << Pixel(leftX, y);
    texture->SetPixel(1, 0, Color(0, 0, 1));
    Draw(world);
    EXPECT_TRUE(test::Near(Pixel(leftX, y), kBlue, 2)) << "edited texture re-uploaded: " << Pixel(leftX, y);
}

TEST_F(GlScenePassTest, BlendShapeWeightsDeformTheDrawnMesh) {
    World world;
    AddCamera(world, {0, 0, -4});
    SphereSettings sphere;
    sphere.radius = 1;
    GameObject& go = world.CreateObject("ball");
    auto& skinned = go.Add<SkinnedMeshRenderer>(MakeSphere(sphere));
    skinned.SetMaterial(Unlit(Color(1, 0, 0)));
    Draw(world);
    const int round = ColumnRun(kRed);
    skinned.SetBlendShapeWeight(0, 100);  // squashed to 0.6 of its height
    Draw(world);
    const int squashed = ColumnRun(kRed);
    EXPECT_GT(round, 100);
    EXPECT_NEAR(double(squashed) / round, 0.6, 0.05);
}

TEST_F(GlScenePassTest, BlendingFogAndOverlayCameras) {
    // A half-transparent white quad in front of a red box.
    {
        World world;
        AddCamera(world, {0, 0, -5});
        AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 0, 0)), {0, 0, 0});
        AddMesh(world, MakeQuad({1, 1}), Unlit(Color(1, 1, 1, 0.5f), ShaderKind::Transparent), {0, 0, -2});
        Draw(world);
        EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), (Rgb{255, 128, 128}), 3))
            << Pixel(kWidth / 2, kHeight / 2);
    }
    // Fog: a red box near the far clip takes the horizon colour; without fog it stays red.
    for (bool fog : {true, false}) {
        World world;
        RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
        Camera& camera = AddCamera(world, {0, 0, 0}, CameraClear::Sky);
        camera.SetClipPlanes(0.3f, 100);
        AddMesh(world, MakeBox({30, 30, 1}), Unlit(Color(1, 0, 0)), {0, 0, 95});
        FogSettings settings;
        settings.enabled = fog;
        renderer_->SetFog(settings);
        Draw(world);
        const Rgb center = Pixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(fog ? (center.g > 200 && center.r < 40) : test::Near(center, kRed, 2))
            << (fog ? "fogged: " : "clear: ") << center;
    }
    // An overlay camera draws its layer over the base camera's picture, though farther away.
    {
        World world;
        Camera& base = AddCamera(world, {0, 0, -5});
        base.SetCullingMask(1u << 0);
        GameObject& overlayObject = world.CreateObject("ui camera");
        overlayObject.GetTransform().SetPosition({0, 0, -5});
        Camera& overlay = overlayObject.Add<Camera>();
        overlay.SetRole(CameraRole::Overlay);
        overlay.SetClearMode(CameraClear::DepthOnly);
        overlay.SetCullingMask(1u << 5);
        ASSERT_TRUE(base.AddToStack(overlay));
        AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(1, 0, 0)), {0, 0, 0}, 0);
        AddMesh(world, MakeBox({1, 1, 1}), Unlit(Color(0, 1, 0)), {0, 0, 10}, 5);
        const DrawStats& stats = Draw(world);
        EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), kGreen, 2)) << Pixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2 + 80), kRed, 2)) << "base picture around it";
        EXPECT_EQ(stats.drawCalls, 2);
    }
}

// The fog's amount is worked out per vertex: a surface that crosses the fog's start must still fade in
// from there, as if each pixel's distance were measured, not from its near end (clamped vertices would
// put fog on the near half). A red floor of 20-unit tiles under a camera 10 units up, far clip 100, fog
// from 40 to 100 toward the horizon's green; each row of the centre column shows one distance.
TEST_F(GlScenePassTest, FogFollowsTheDistanceAcrossLargeSurfaces) {
    World world;
    RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
    Camera& camera = AddCamera(world, {0, 10, 0}, CameraClear::Sky);
    camera.SetClipPlanes(0.3f, 100);
    renderer_->SetFog(FogSettings{});
    for (int i = 0; i < 5; ++i)
        AddMesh(world, MakeQuad({4, 20}), Unlit(Color(1, 0, 0)), {0, 0, 20.0f + 20.0f * float(i)})
            .GetTransform()
            .SetEulerAngles({90, 0, 0});
    Draw(world);
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    for (float z : {20.0f, 36.0f, 40.0f, 44.0f, 60.0f, 80.0f}) {
        const float ndc = -10.0f / z / tanHalf;
        const int row = int((ndc * 0.5f + 0.5f) * float(kHeight));
        const float distance = std::sqrt(100.0f + z * z);
        const float fog = std::clamp((distance - 40.0f) / 60.0f, 0.0f, 1.0f);
        const Rgb expected{uint8_t(std::lround(255 * (1 - fog))), uint8_t(std::lround(255 * fog)), 0};
        EXPECT_TRUE(test::Near(Pixel(kWidth / 2, row), expected, 6))
            << "floor " << z << " units ahead (row " << row << "): " << Pixel(kWidth / 2, row)
            << ", expected " << expected;
    }
}

TEST_F(GlScenePassTest, ParticlesAreBillboardsFacingTheCamera) {
    World world;
    AddCamera(world, {0, 0, -5});
    GameObject& go = world.CreateObject("sparks");
    ParticleSettings settings;
    settings.playOnEnable = false;
    settings.speedMin = settings.speedMax = 0;
    settings.lifetimeMin = settings.lifetimeMax = 10;
    settings.sizeMin = settings.sizeMax = 2;
    settings.startColor = settings.endColor = Color(1, 1, 0);
    settings.shape = ParticleShape::Point;
    settings.maxParticles = 8;
    ParticleSystem& ps = go.Add<ParticleSystem>(settings);
    MaterialPtr additive = Unlit(Color::White(), ShaderKind::Additive);
    ps.SetMaterial(additive);
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const DrawStats& stats = Draw(world);
    EXPECT_EQ(stats.particles, 1);
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), (Rgb{255, 255, 0}), 2))
        << Pixel(kWidth / 2, kHeight / 2);
    // A 2-unit billboard 5 units away: 2 / (2 * 5 * tan 30°) of the height.
    EXPECT_NEAR(ColumnRun({255, 255, 0}), 0.3464 * kHeight, 4);
}

// Renderers and particles the camera cannot see are left out before they cost a draw or an upload;
// what shows, including a billboard whose centre is just beyond the edge, is unchanged.
TEST_F(GlScenePassTest, WhatTheCameraCannotSeeIsCulled) {
    World world;
    Camera& camera = AddCamera(world, {0, 0, -5});
    const MeshPtr box = MakeBox({2, 2, 2});
    const MaterialPtr red = Unlit(Color(1, 0, 0));
    AddMesh(world, box, red, {0, 0, 0});
    AddMesh(world, box, red, {0, 0, -20});                                   // behind the camera
    AddMesh(world, box, red, {100, 0, 0});                                   // far to the side
    AddMesh(world, box, red, {0, 0, camera.FarClip() + 10});                 // beyond the far clip
    AddMesh(world, MakeBox({2, 2, 2}), Unlit(Color(0, 1, 0)), {0, 0, -30});  // its own mesh, behind

    ParticleSettings settings;
    settings.playOnEnable = false;
    settings.speedMin = settings.speedMax = 0;
    settings.lifetimeMin = settings.lifetimeMax = 10;
    settings.sizeMin = settings.sizeMax = 2;
    settings.startColor = settings.endColor = Color(1, 1, 0);
    settings.shape = ParticleShape::Point;
    // 5 units ahead the view reaches 5 tan 30° = 2.89 up: the centre 0.5 above it, the lower half seen.
    const Vector3 spots[] = {{0, 3.39f, 0}, {0, 0, -10}, {0, 30, 0}};
    for (Vector3 at : spots) {
        GameObject& go = world.CreateObject("sparks");
        go.GetTransform().SetPosition(at);
        ParticleSystem& ps = go.Add<ParticleSystem>(settings);
        ps.SetMaterial(Unlit(Color::White(), ShaderKind::Additive));
        ps.Emit(1);
    }
    const DrawStats& stats = Draw(world);
    EXPECT_EQ(stats.instances, 1);
    EXPECT_EQ(stats.particles, 1) << "the billboard over the top edge is drawn";
    EXPECT_EQ(stats.culled, 4 + 2);
    EXPECT_EQ(stats.drawCalls, 2) << "the box and the one system with a particle in view";
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), {255, 0, 0}, 2)) << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight - 2), {255, 255, 0}, 2))
        << Pixel(kWidth / 2, kHeight - 2);
}

// Large soft particles are laid into one grid of vertex colours over the picture: the blend there must
// come out as if each billboard had been blended over the picture itself (transparent and additive
// layers, in order), surfaces in front still hide them, and small or untextured sprites stay
// billboards.
TEST_F(GlScenePassTest, LargeSoftParticlesAreOneGridOverThePicture) {
    auto soft = std::make_shared<Texture>("soft", 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            soft->SetPixel(x, y, Color::White());
    const int cx = kWidth / 2, cy = kHeight / 2;
    struct Case {
        const char* name;
        ShaderKind first, second;
        Rgb expected;  // two layers over a (0, 0, 0.5) background
    };
    // Transparent (1, 0, 0, 0.5) then (0, 1, 0, 0.5): ((0.5 * 0.5), 0.5, 0.5 * 0.25) of the background.
    // An additive layer adds its colour times its alpha instead.
    const Case cases[] = {
        {"two transparent layers", ShaderKind::Transparent, ShaderKind::Transparent, {64, 128, 32}},
        {"transparent, then additive", ShaderKind::Transparent, ShaderKind::Additive, {128, 128, 64}},
        {"additive, then transparent", ShaderKind::Additive, ShaderKind::Transparent, {64, 128, 64}},
    };
    for (const Case& c : cases) {
        World world;
        AddCamera(world, {0, 0, -5}, CameraClear::SolidColor, Color(0, 0, 0.5f));
        AddLayer(world, {0, 0, 1}, 4, Color(1, 0, 0, 0.5f), c.first, soft);
        AddLayer(world, {0, 0, 0}, 4, Color(0, 1, 0, 0.5f), c.second, soft);
        const DrawStats& stats = Draw(world);
        EXPECT_EQ(stats.particles, 2) << c.name;
        EXPECT_EQ(stats.drawCalls, 1) << c.name << ": both systems in one grid";
        EXPECT_TRUE(test::Near(Pixel(cx, cy), c.expected, 3)) << c.name << ": " << Pixel(cx, cy);
        EXPECT_TRUE(test::Near(Pixel(4, 4), {0, 0, 128}, 1)) << c.name << ": outside, the background only";
    }
    // A red box in front hides the middle of the layer, to its edge; around it the layer shows; a small
    // sprite is a billboard, a call of its own after the grid; a layer behind the camera shows nothing
    // and changes nothing. (An untextured billboard stays a billboard whatever its size:
    // ParticlesAreBillboardsFacingTheCamera measures its sharp edge.)
    {
        World world;
        AddCamera(world, {0, 0, -5});
        AddMesh(world, MakeBox({1, 1, 1}), Unlit(Color(1, 0, 0)), {0, 0, -1});
        AddLayer(world, {0, 0, 2}, 6, Color(0, 1, 0, 1), ShaderKind::Transparent, soft);
        AddLayer(world, {0.3f, 0, -3}, 0.05f, Color(1, 1, 1, 1), ShaderKind::Transparent, soft);
        AddLayer(world, {0, 0, -7}, 6, Color(0, 0, 1, 1), ShaderKind::Transparent, soft);
        const DrawStats& stats = Draw(world);
        EXPECT_EQ(stats.drawCalls, 3) << "box, the layers' grid, sprite";
        EXPECT_TRUE(test::Near(Pixel(cx, cy), kRed, 2)) << Pixel(cx, cy);
        EXPECT_TRUE(test::Near(Pixel(cx, cy + 120), kGreen, 3)) << Pixel(cx, cy + 120);
        // The box's top edge on screen, where the grid's cells cross it: red below, green above.
        int edge = cy;
        while (edge < kHeight && test::Near(Pixel(cx, edge), kRed, 2))
            ++edge;
        EXPECT_TRUE(test::Near(Pixel(cx, edge + 1), kGreen, 3)) << edge << ": " << Pixel(cx, edge + 1);
        // Once the grid and the scratch lists exist, a frame with the soft layer allocates nothing.
        renderer_->Render(world, kWidth, kHeight);
        test::AllocationCounter allocations;
        for (int i = 0; i < 3; ++i)
            renderer_->Render(world, kWidth, kHeight);
        EXPECT_EQ(allocations.Allocations(), 0u);
    }
}

// The grid's cells are drawn only where a layer's texture and colour can show: a layer must still
// appear wherever its texture has alpha (whichever corner of the texture that is, as the billboard's u
// runs right and its v up on screen), and nowhere else, and a faint but visible layer must not be
// dropped. The billboard below covers x 22..338, y 162..478 of the picture; a column of one texel (40
// pixels) is narrower than two cells of the grid, so its colour there is the grid's blend of it.
TEST_F(GlScenePassTest, SoftLayersShowWhereTheirTextureHasAlpha) {
    struct Case {
        const char* name;
        int texelX0, texelY0, texelX1, texelY1;  // the 8 x 8 texture's opaque texels
        float alpha;                             // the particle's
        int shownX, shownY;
        Rgb shown;
        int within;          // of `shown`, per channel
        int clearX, clearY;  // a pixel over the texture's transparent part
    };
    const Case cases[] = {
        {"top right corner", 6, 6, 8, 8, 1.0f, 300, 440, kGreen, 3, 100, 240},
        {"bottom left corner", 0, 0, 2, 2, 1.0f, 60, 200, kGreen, 3, 260, 400},
        {"a thin column at the right edge", 7, 0, 8, 8, 1.0f, 332, 320, kGreen, 64, 180, 320},
        {"faint everywhere", 0, 0, 8, 8, 0.05f, 180, 320, {0, 13, 0}, 3, -1, -1},
    };
    for (const Case& c : cases) {
        World world;
        AddCamera(world, {0, 0, -5});
        auto texture = std::make_shared<Texture>("corner", 8, 8, Color::Clear());
        texture->SetWrap(TextureWrap::Clamp);
        for (int y = c.texelY0; y < c.texelY1; ++y)
            for (int x = c.texelX0; x < c.texelX1; ++x)
                texture->SetPixel(x, y, Color::White());
        AddLayer(world, {0, 0, 2}, 4, Color(0, 1, 0, c.alpha), ShaderKind::Transparent, texture);
        const DrawStats& stats = Draw(world);
        EXPECT_EQ(stats.drawCalls, 1) << c.name << ": the layers' grid";
        EXPECT_TRUE(test::Near(Pixel(c.shownX, c.shownY), c.shown, c.within))
            << c.name << ": " << Pixel(c.shownX, c.shownY);
        if (c.clearX >= 0) {
            EXPECT_TRUE(test::Near(Pixel(c.clearX, c.clearY), {0, 0, 0}, 1))
                << c.name << ": " << Pixel(c.clearX, c.clearY);
        }
    }
}

// The warm-up draws each state the pass knows into a corner before a frame: the frames drawn after
// each of its steps are the frame drawn without it, pixel for pixel and call for call (a state left
// behind, or a warm-up pixel in the picture, would show), and once every state is drawn it draws
// nothing more.
TEST_F(GlScenePassTest, TheWarmUpLeavesNoTraceInTheFramesAfterIt) {
    World world;
    RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));
    AddCamera(world, {0, 0, -5}, CameraClear::Sky);
    AddMesh(world, MakeBox({1, 1, 1}), Unlit(Color(1, 0, 0)), {0, 0, -1});
    auto soft = std::make_shared<Texture>("soft", 4, 4, Color(1, 1, 1, 0.5f));
    soft->SetWrap(TextureWrap::Clamp);
    // Over the whole picture, its corners included.
    AddLayer(world, {0, 0, 2}, 40, Color(1, 1, 1, 0.5f), ShaderKind::Additive, soft);

    const int drawCalls = Draw(world).drawCalls;
    const std::vector<uint8_t> expected = pixels_;
    ASSERT_EQ(drawCalls, 3) << "sky, box, the layers' grid";
    const PixelBox picture{0, 0, kWidth, kHeight};
    int steps = 0;
    while (renderer_->WarmUp(picture, 1)) {
        ++steps;
        ASSERT_LT(steps, 100) << "the warm-up never ends";
        EXPECT_EQ(Draw(world).drawCalls, drawCalls) << "after step " << steps;
        ASSERT_TRUE(pixels_ == expected) << "the frame after warm-up step " << steps << " differs";
    }
    EXPECT_GT(steps, 10);
    EXPECT_FALSE(renderer_->WarmUp(picture, 1)) << "done stays done";
    Draw(world);
    EXPECT_TRUE(pixels_ == expected);
}

// The soft layers' grid of a frame is laid from that frame's camera over the camera it was laid for: a
// layer follows a camera that moves between two frames (no frame's haze shows in the next), and with
// two cameras side by side each shows the layer in its own viewport. A layer of size 4 covers x 22..338
// of a camera over the whole picture, one of size 2 x 101..259 (the grid's cells along its edges blend
// it out over a cell).
TEST_F(GlScenePassTest, EachCameraShowsItsOwnSoftLayersOfTheFrame) {
    auto soft = std::make_shared<Texture>("soft", 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            soft->SetPixel(x, y, Color::White());
    auto AddGreenLayer = [&](World& world, float size) {
        AddLayer(world, {0, 0, 2}, size, Color(0, 1, 0, 1), ShaderKind::Transparent, soft);
    };
    const int cy = kHeight / 2;
    {
        World world;
        Camera& camera = AddCamera(world, {0, 0, -5});
        AddGreenLayer(world, 2);
        Draw(world);
        EXPECT_TRUE(test::Near(Pixel(130, cy), kGreen, 3)) << "first frame: " << Pixel(130, cy);
        EXPECT_TRUE(test::Near(Pixel(330, cy), {0, 0, 0}, 1)) << "first frame: " << Pixel(330, cy);
        // 1.5 to the left: the layer lies about 118 pixels further right (x 219..377).
        camera.GetTransform().SetPosition({-1.5f, 0, -5});
        Draw(world);
        EXPECT_TRUE(test::Near(Pixel(130, cy), {0, 0, 0}, 1)) << "camera moved: " << Pixel(130, cy);
        EXPECT_TRUE(test::Near(Pixel(330, cy), kGreen, 3)) << "camera moved: " << Pixel(330, cy);
    }
    {
        World world;
        Camera& left = AddCamera(world, {0, 0, -5}, CameraClear::SolidColor, Color(0, 0, 0.5f));
        left.SetViewport({0, 0, 0.5f, 1});
        Camera& right = AddCamera(world, {0, 0, -5}, CameraClear::SolidColor, Color(0.5f, 0, 0));
        right.SetViewport({0.5f, 0, 0.5f, 1});
        right.SetDepth(1);
        AddGreenLayer(world, 4);
        for (int frame = 0; frame < 2; ++frame) {
            Draw(world);
            EXPECT_TRUE(test::Near(Pixel(kWidth / 4, cy), kGreen, 3))
                << "left camera, frame " << frame << ": " << Pixel(kWidth / 4, cy);
            EXPECT_TRUE(test::Near(Pixel(kWidth * 3 / 4, cy), kGreen, 3))
                << "right camera, frame " << frame << ": " << Pixel(kWidth * 3 / 4, cy);
            EXPECT_TRUE(test::Near(Pixel(2, 2), {0, 0, 128}, 1)) << "left background: " << Pixel(2, 2);
            EXPECT_TRUE(test::Near(Pixel(kWidth - 3, 2), {128, 0, 0}, 1))
                << "right background: " << Pixel(kWidth - 3, 2);
        }
    }
}

}  // namespace
}  // namespace sb
