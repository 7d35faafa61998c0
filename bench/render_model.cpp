// The render model's per-frame work: stepping the particle systems (a looping emitter plus bursts) and
// walking the registry for the draw counts with 200 mesh renderers and a skinned ball whose blend
// weight changes every frame. Reports the time and heap allocations per frame (must be zero), and the
// cost of generating the meshes the game uses.
#include <benchmark/benchmark.h>

#include "../tests/support/AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SkinnedMeshRenderer.h"

// Builds a world once per benchmark call, warms it up outside the timed loop, then times a fixed
// sequence: step particles, change the ball's blend weight, read its vertices, collect statistics.
// The order matters, since the vertices and triangle total are read after that frame's changes. A
// second benchmark builds meshes from scratch and shares no state with the first.
SB_DEFINE_ALLOCATION_HOOKS()

namespace {

using namespace sb;

void BM_RenderModelFrame(benchmark::State& state) {
    World world;
    RenderRegistry& reg = RenderRegistry::Of(world);
    world.CreateObject("Main").Add<Camera>();
    MaterialPtr mat = Material::Create("Platform");
    const SlabMeshes slab = MakeRoundedSlab();
    for (int i = 0; i < 200; ++i) {
        GameObject& go = world.CreateObject("Part");
        // Cycles through the three slab meshes, so 200 parts split 67, 67 and 66.
        go.Add<MeshFilter>(slab.InOrder()[static_cast<size_t>(i % 3)]);
        go.Add<MeshRenderer>(mat);
    }
    auto& ball = world.CreateObject("Ball").Add<SkinnedMeshRenderer>(MakeSphere());
    ball.SetMaterial(mat);
    ParticleSettings floating;
    floating.looping = true;
    floating.rate = 60;
    // With 60 particles a second living at most 3 s, about 180 are alive at once, which stays
    // below this cap.
    floating.maxParticles = 200;
    floating.lifetimeMin = 2;
    floating.lifetimeMax = 3;
    floating.shapeRadius = 5;
    world.CreateObject("Floating").Add<ParticleSystem>(floating).SetMaterial(mat);
    ParticleSettings stars;
    stars.looping = true;
    stars.duration = 0.5f;
    stars.bursts = {{0, 20}};
    stars.maxParticles = 40;
    // Shorter than the 0.5 s loop, so one burst of 20 has died before the next begins.
    stars.lifetimeMin = stars.lifetimeMax = 0.45f;
    stars.gravity = {0, -5, 0};
    world.CreateObject("Stars").Add<ParticleSystem>(stars).SetMaterial(mat);
    // 300 steps of 1/60 s cover 5 s, longer than the longest 3 s lifetime, so one-off growth
    // happens before counting starts.
    for (int i = 0; i < 300; ++i) {
        reg.StepParticles(1.0f / 60);
        ball.SetBlendShapeWeight(0, float(i % 100));
        (void)ball.DrawVertices();
    }
    long long frames = 0;
    int64_t triangles = 0;
    test::AllocationCounter count;
    for (auto _ : state) {
        reg.StepParticles(1.0f / 60);
        ball.SetBlendShapeWeight(0, float(frames % 100));
        benchmark::DoNotOptimize(ball.DrawVertices().data());
        triangles = reg.CollectStats().triangles;
        ++frames;
    }
    // Read before the counters below are filled, because inserting into that map can itself
    // allocate.
    const size_t allocations = count.Allocations();
    state.counters["triangles"] = double(triangles);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    if (allocations != 0) state.SkipWithError("a steady render-model frame allocated on the heap");
}
BENCHMARK(BM_RenderModelFrame);

void BM_GenerateMeshes(benchmark::State& state) {
    for (auto _ : state) {
        // The temporary meshes die at the end of each statement, so freeing them is timed too.
        benchmark::DoNotOptimize(MakeRoundedSlab().base.get());
        benchmark::DoNotOptimize(MakeSphere().get());
        benchmark::DoNotOptimize(MakeCoin().get());
        benchmark::DoNotOptimize(MakeStar().get());
    }
}
BENCHMARK(BM_GenerateMeshes);

}  // namespace

BENCHMARK_MAIN();
