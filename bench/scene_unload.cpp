// Unloading a scene: destroying N objects in one destroy pass (callbacks, then freeing). Objects are
// either N roots, or N pooled children of one parent (how a run keeps its platforms). Each object has
// two components, one of them with a running sequence and a pending delayed call, so every list the
// world keeps about components is exercised. The cost per object must stay flat as N grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/World.h"

namespace {

struct Pulse : sb::Component {
    sb::Sequence Loop() {
        for (;;)
            co_await sb::NextFrame{};
    }
    void Start() override {
        StartSequence(Loop());
        Invoke([] {}, 60.0f);
    }
};
struct Plain : sb::Component {};

void Unload(benchmark::State& state, bool underOneParent) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<sb::World>();
        world->RegisterScene(sb::SceneDefinition{0, "empty", nullptr});
        sb::GameObject& pool = world->CreateObject("pool");
        for (int i = 0; i < n; ++i) {
            sb::GameObject& go =
                world->CreateObject("platform", underOneParent ? &pool.GetTransform() : nullptr);
            go.Add<Pulse>();
            go.Add<Plain>();
        }
        world->StepFrames(1);
        state.ResumeTiming();

        // Either one pooled parent is destroyed, or a scene load unloads every root.
        if (underOneParent) {
            world->Destroy(pool);
        } else {
            world->LoadScene(0);
        }
        world->StepFrames(1);
        benchmark::DoNotOptimize(world->ObjectCount());

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_UnloadRoots(benchmark::State& state) {
    Unload(state, false);
}
void BM_UnloadPooledChildren(benchmark::State& state) {
    Unload(state, true);
}

}  // namespace

BENCHMARK(BM_UnloadRoots)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnloadPooledChildren)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
