// Renderers and the registry: membership follows enable/disable/activation/destruction, the stats
// count only what would be drawn, skinned renderers clamp and apply blend-shape weights and rebuild
// their vertices only on change, and walking the registry in steady frames allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/AllocationCounter.h"

// Each test builds its own World and asks for that world's RenderRegistry, so registrations do not
// carry over from one test to the next. The tests change components through their public calls,
// step frames where the world has work to do, and then read the results back. The allocation hooks
// are set up once at file scope, and the AllocationCounter in the last test is their one user
// here.
SB_DEFINE_ALLOCATION_HOOKS()

namespace sb {
namespace {

// Searches by address, so two renderers sharing a mesh and material are still told apart. The list
// is fetched again on each call, so the answer reflects the registry at that moment.
bool Registered(World& world, const Renderer* r) {
    auto list = RenderRegistry::Of(world).Renderers();
    return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(RenderRegistry, RenderersJoinWhileEnabledOnActiveObjects) {
    World world;
    MeshPtr box = MakeBox();
    MaterialPtr mat = Material::Create("M");
    GameObject& parent = world.CreateObject("Parent");
    GameObject& a = world.CreateObject("A", &parent.GetTransform());
    a.Add<MeshFilter>(box);
    auto& ra = a.Add<MeshRenderer>(mat);
    GameObject& b = world.CreateObject("B");
    b.Add<MeshFilter>(box);
    auto& rb = b.Add<MeshRenderer>(mat);
    EXPECT_EQ(2u, RenderRegistry::Of(world).Renderers().size());

    ra.SetEnabled(false);
    EXPECT_FALSE(Registered(world, &ra));
    ra.SetEnabled(true);
    parent.SetActive(false);  // an inactive ancestor hides it
    EXPECT_FALSE(Registered(world, &ra));
    parent.SetActive(true);
    EXPECT_TRUE(Registered(world, &ra));
    EXPECT_TRUE(Registered(world, &rb));

    // Destroying the first-registered one moves the other into its slot; both stay consistent.
    world.Destroy(a);
    // The checks come after a frame, so the test does not pin down whether Destroy removes the
    // renderer at once or during the step.
    world.StepFrames(1);
    ASSERT_EQ(1u, RenderRegistry::Of(world).Renderers().size());
    EXPECT_TRUE(Registered(world, &rb));
    // Disabling the survivor checks the slot it was moved to: a stale slot would remove the wrong
    // entry or none, and the list would not end up empty.
    rb.SetEnabled(false);
    EXPECT_TRUE(RenderRegistry::Of(world).Renderers().empty());
}

TEST(RenderRegistry, StatsCountWhatWouldBeDrawn) {
    World world;
    RenderRegistry& reg = RenderRegistry::Of(world);
    MaterialPtr mat = Material::Create("M");
    MeshPtr box = MakeBox();                                 // 24 vertices, 12 triangles
    MeshPtr quad = MakeQuad();                               // 4, 2
    // With 8 segments and 4 rings the vertices form a 9 x 5 grid, giving 45. The two pole rows
    // hold 8 triangles each and the two middle rows 16 each, giving 48.
    MeshPtr ball = MakeSphere({.segments = 8, .rings = 4});  // 45, 48

    Camera& main = world.CreateObject("Main").Add<Camera>();
    Camera& ui = world.CreateObject("Ui").Add<Camera>();
    ui.SetRole(CameraRole::Overlay);
    // A stacked overlay camera is counted on its own, so two cameras give cameras = 1 and
    // overlayCameras = 1.
    main.AddToStack(ui);

    GameObject& drawn = world.CreateObject("Drawn");
    drawn.Add<MeshFilter>(box);
    drawn.Add<MeshRenderer>(mat);
    // These two objects each lack one half of a drawable, the material or the mesh, and must add
    // nothing to the totals below.
    world.CreateObject("NoMaterial").Add<MeshFilter>(quad).Owner().Add<MeshRenderer>();
    world.CreateObject("NoFilter").Add<MeshRenderer>(mat);
    GameObject& skin = world.CreateObject("Skin");
    skin.Add<SkinnedMeshRenderer>(ball).SetMaterial(mat);
    ParticleSettings ps;
    ps.bursts = {{0, 5}};
    auto& fx = world.CreateObject("Fx").Add<ParticleSystem>(ps);
    fx.SetMaterial(mat);
    RenderSettings::Of(world).SetSkybox(Material::SkyGradient("Sky", Color::White(), Color::Black()));

    world.StepFrames(1);  // the particle step emits the burst
    const RenderStats s = reg.CollectStats();
    EXPECT_EQ(1, s.cameras);
    EXPECT_EQ(1, s.overlayCameras);
    EXPECT_EQ(1, s.meshRenderers);
    EXPECT_EQ(1, s.skinnedRenderers);
    EXPECT_EQ(1, s.particleSystems);
    EXPECT_EQ(5, s.particles);
    // Each particle counts as one quad: 12 + 48 + 10 = 70 triangles and 24 + 45 + 20 = 89
    // vertices.
    EXPECT_EQ(12 + 48 + 2 * 5, s.triangles);
    EXPECT_EQ(24 + 45 + 4 * 5, s.vertices);
    EXPECT_TRUE(s.sky);
}

TEST(SkinnedMeshRenderer, WeightsAreClampedRefusedAndApplied) {
    World world;
    MeshPtr ball = MakeSphere({.radius = 1, .squashHeight = 0.5f});
    auto& r = world.CreateObject("Ball").Add<SkinnedMeshRenderer>(ball);
    ASSERT_EQ(2, r.BlendShapeCount());
    struct Case {
        int index;
        float weight;
        bool accepted;
        float stored;
    };
    LogCapture log;
    // The rows run in order on one renderer, so their effects build up: shape 0 ends at 100, which
    // the geometry checks below rely on.
    const Case cases[] = {
        {0, 40, true, 40}, {0, 250, true, 100}, {1, -3, true, 0},
        {1, NAN, true, 0}, {2, 50, false, 0},   {-1, 50, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, r.SetBlendShapeWeight(c.index, c.weight)) << c.index << " " << c.weight;
        EXPECT_FLOAT_EQ(c.stored, r.GetBlendShapeWeight(c.index)) << c.index << " " << c.weight;
    }
    // Only the two rows with an index out of range warn; clamped and NaN weights pass silently.
    EXPECT_EQ(2u, log.Count(LogLevel::Warning));

    // Weight 100 on shape 0: the drawn ball is half as tall; the mesh itself is untouched.
    float top = 0;
    for (const Vertex& v : r.DrawVertices())
        top = std::max(top, v.position.y);
    EXPECT_NEAR(0.5f, top, 1e-4f);
    EXPECT_NEAR(1.0f, ball->GetBounds().Max().y, 1e-4f);
    EXPECT_NEAR(0.5f, r.WorldBounds().Max().y, 1e-4f);

    // The vertices are rebuilt only when a weight really changes.
    const uint64_t v = r.DeformedVersion();
    r.SetBlendShapeWeight(0, 100);
    EXPECT_EQ(v, r.DeformedVersion());
    r.SetBlendShapeWeight(0, 30);
    EXPECT_GT(r.DeformedVersion(), v);
}

TEST(RenderRegistry, SteadyFramesAllocateNothing) {
    World world;
    MaterialPtr mat = Material::Create("M");
    MeshPtr ball = MakeSphere();
    world.CreateObject("Main").Add<Camera>();
    auto& skin = world.CreateObject("Skin").Add<SkinnedMeshRenderer>(ball);
    skin.SetMaterial(mat);
    for (int i = 0; i < 20; ++i) {
        GameObject& go = world.CreateObject("Box");
        go.Add<MeshFilter>(MakeBox());
        go.Add<MeshRenderer>(mat);
    }
    ParticleSettings ps;
    ps.looping = true;
    // 200 per second living 0.3 s settles at about 60 live particles, under the cap of 100.
    ps.rate = 200;
    ps.maxParticles = 100;
    ps.lifetimeMin = ps.lifetimeMax = 0.3f;
    world.CreateObject("Fx").Add<ParticleSystem>(ps).SetMaterial(mat);
    RenderRegistry& reg = RenderRegistry::Of(world);
    world.StepFrames(30);  // warm up: pools and deformed buffers reach their size
    skin.SetBlendShapeWeight(0, 10);
    (void)skin.DrawVertices();

    test::AllocationCounter count;
    for (int frame = 0; frame < 60; ++frame) {
        // Particles are stepped through the registry instead of the world, which keeps other
        // per-frame world work out of the count.
        reg.StepParticles(1.0f / 60);
        // The weight differs from the previous one on each pass (10, then 0, 1, 2 up to 59), so
        // the vertices really are rebuilt while allocations are counted.
        skin.SetBlendShapeWeight(0, float(frame));
        (void)skin.DrawVertices();
        const RenderStats s = reg.CollectStats();
        EXPECT_EQ(21, s.meshRenderers + s.skinnedRenderers);
    }
    EXPECT_EQ(0u, count.Allocations());
}

}  // namespace
}  // namespace sb
