// One frame of the engine's loop with 1,000 objects, each with a trivial every-frame component.
// Reports the frame time and the heap allocations made per frame in steady state (must be zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/World.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// GCC's -Wmismatched-new-delete cannot see that the replaced new and delete pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.StepFrames(1);
        ++frames;
    }
    long long allocs = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    if (allocs != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
