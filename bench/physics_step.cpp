// One fixed physics step of a track-like scene: a ball (a frozen sphere moved by game code) over a
// row of platforms that a level root scrolls toward it every step, with pickups (triggers) and a fall
// trigger below; `range(0)` platforms. Also a scene of free spheres resting on and rolling over boxes.
// Reports the step time and heap allocations per step in steady state (must be zero).
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/support/AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

using namespace sb;

void ReportAllocations(benchmark::State& state, size_t allocations, long long steps) {
    state.counters["allocs_per_step"] = steps ? double(allocations) / double(steps) : 0.0;
    if (allocations != 0) state.SkipWithError("a steady physics step allocated on the heap");
}

void BM_TrackStep(benchmark::State& state) {
    const int platforms = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    GameObject& root = world.CreateObject("Level");
    for (int i = 0; i < platforms; ++i) {
        GameObject& p = world.CreateObject("Platform", &root.GetTransform());
        p.GetTransform().SetLocalPosition({float(i % 3) - 1.0f, -0.25f, 2.0f * float(i)});
        p.Add<BoxCollider>(Vector3{1.2f, 0.5f, 1.5f});
        GameObject& pickup = world.CreateObject("Pickup", &p.GetTransform());
        pickup.GetTransform().SetLocalPosition({0, 1, 0});
        pickup.Add<SphereCollider>(0.3f).SetTrigger(true);
    }
    GameObject& fall = world.CreateObject("Fall");
    fall.GetTransform().SetPosition({0, -6, 0});
    fall.Add<BoxCollider>(Vector3{40, 1, 400}).SetTrigger(true);
    GameObject& ball = world.CreateObject("Ball");
    ball.Add<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeAll);
    ball.Add<SphereCollider>(0.5f);
    const float period = 2.0f * float(platforms);
    float z = 0;
    auto step = [&] {
        z += 0.1f;
        if (z > period) z -= period;
        root.GetTransform().SetPosition({0, 0, -z});
        physics.Step(1.0f / 60);
    };
    for (int i = 0; i < 600; ++i)
        step();  // every pair has been met once: scratch lists at size
    long long steps = 0;
    test::AllocationCounter count;
    for (auto _ : state) {
        step();
        ++steps;
    }
    ReportAllocations(state, count.Allocations(), steps);
}
BENCHMARK(BM_TrackStep)->Arg(20)->Arg(60)->Arg(200);

void BM_RestingAndRollingSpheres(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    for (int i = 0; i < 10; ++i) {
        GameObject& box = world.CreateObject("Box");
        box.GetTransform().SetPosition({float(i) * 2.0f, -0.5f, 0});
        box.Add<BoxCollider>(Vector3{1.9f, 1, 4});
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i) {
        GameObject& s = world.CreateObject("Sphere");
        s.GetTransform().SetPosition({float(i) * 2.0f, 0.5f, 0});
        bodies.push_back(&s.Add<Rigidbody>());
        s.Add<SphereCollider>(0.5f);
    }
    long long steps = 0;
    auto step = [&] {
        if (steps % 240 == 0)  // put them back on their boxes now and then, rolling sideways
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->GetTransform().SetPosition({float(i) * 2.0f, 0.5f, 0});
                bodies[i]->SetVelocity({0.5f, 0, 0.3f});
            }
        physics.Step(1.0f / 60);
        ++steps;
    };
    for (int i = 0; i < 480; ++i)
        step();  // two full rounds: scratch lists at size
    const long long warm = steps;
    test::AllocationCounter count;
    for (auto _ : state)
        step();
    steps -= warm;
    ReportAllocations(state, count.Allocations(), steps);
}
BENCHMARK(BM_RestingAndRollingSpheres);

}  // namespace

BENCHMARK_MAIN();
