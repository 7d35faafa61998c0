// One frame of the engine's loop with 1,000 objects, each with a trivial every-frame component.
// Reports the frame time and the heap allocations made per frame in steady state (must be zero).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

struct Spinner : sb::Component {
    float angle = 0;
    void Update() override {
        angle += 90.0f * Time().deltaTime;
        GetTransform().SetLocalEulerAngles({0, angle, 0});
    }
};

void BM_FrameWithThousandObjects(benchmark::State& state) {
    sb::World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("o").Add<Spinner>();
    world.StepFrames(3);  // starts done, vectors at their size
    sb::test::AllocationCounter allocations;
    long long frames = 0;
    for (auto _ : state) {
        world.StepFrames(1);
        ++frames;
    }
    long long allocs = static_cast<long long>(allocations.Allocations());
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    if (allocs != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
