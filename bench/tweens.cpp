// The tween engine under load: a frame with 500 running tweens (transform moves, scales, spins and
// callback-driven floats), and the cost of creating tweens once the pool has grown. Reports the heap
// allocations per frame and per created tween in steady state (both must be zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Counted global allocation (kept out of line, so the compiler never pairs an inlined malloc with
// a free it cannot see).
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Meter : sb::Component {
    float value = 0;
    int updates = 0;
};

// 500 endless tweens of four kinds over 125 objects.
void StartFiveHundred(sb::World& world, sb::TweenEngine& engine) {
    for (int i = 0; i < 125; ++i) {
        sb::GameObject& go = world.CreateObject("o");
        sb::Transform& t = go.GetTransform();
        Meter& m = go.Add<Meter>();
        const float d = 0.5f + 0.01f * float(i);
        sb::tweens::MoveLocalTo(t, {1, 2, 3}, d).SetLoops(sb::kEndlessLoops, sb::LoopType::Yoyo);
        sb::tweens::RotateBy(t, sb::Vector3::Up(), 360, d)
            .SetEase(sb::Ease::Linear)
            .SetLoops(sb::kEndlessLoops);
        sb::tweens::ScaleTo(t, 2.0f, d)
            .SetEase(sb::Ease::InOutSine)
            .SetLoops(sb::kEndlessLoops, sb::LoopType::Yoyo);
        engine.Virtual(m, 0.0f, 75.0f, d, [mp = &m](float v) { mp->value = v; })
            .SetEase(sb::Ease::InOutSine)
            .SetLoops(sb::kEndlessLoops, sb::LoopType::Yoyo)
            .OnUpdate([mp = &m] { ++mp->updates; });
    }
}

void BM_FrameWithFiveHundredTweens(benchmark::State& state) {
    sb::World world;
    sb::TweenEngine& engine = sb::TweenEngine::Install(world);
    StartFiveHundred(world, engine);
    if (engine.LiveCount() != 500) state.SkipWithError("expected 500 tweens");
    world.StepFrames(3);
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.StepFrames(1);
        ++frames;
    }
    long long allocs = g_allocations.load() - before;
    state.counters["tweens"] = engine.LiveCount();
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    if (allocs != 0) state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_FrameWithFiveHundredTweens)->Unit(benchmark::kMicrosecond);

// The tween engine's pass alone, without the rest of the world's frame.
void BM_TweenPassFiveHundred(benchmark::State& state) {
    sb::World world;
    sb::TweenEngine& engine = sb::TweenEngine::Install(world);
    StartFiveHundred(world, engine);
    world.StepFrames(3);
    int64_t frame = 100;
    for (auto _ : state)
        engine.Update(1.0f / 60.0f, 1.0f / 60.0f, ++frame);
}
BENCHMARK(BM_TweenPassFiveHundred)->Unit(benchmark::kMicrosecond);

// Creating a tween with an update and a completion callback, then killing it; plus a curve-eased one
// and a delayed call. After the first round everything comes from the pools.
void BM_CreateAndKillTweens(benchmark::State& state) {
    sb::World world;
    sb::TweenEngine& engine = sb::TweenEngine::Install(world);
    sb::GameObject& go = world.CreateObject("o");
    Meter& m = go.Add<Meter>();
    sb::Transform& t = go.GetTransform();
    const sb::AnimationCurve curve = sb::AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto round = [&] {
        sb::TweenHandle a = sb::tweens::ScaleTo(t, 2.0f, 0.3f)
                                .SetDelay(0.1f)
                                .OnUpdate([&m] { ++m.updates; })
                                .OnComplete([&m] { m.value = 1; });
        sb::TweenHandle b = sb::tweens::MoveLocalXTo(t, 300, 0.5f).SetEase(curve);
        sb::TweenHandle c = engine.DelayedCall(
            m, 0.6f, [&m] { m.value = 2; }, true);
        a.Kill();
        b.Kill(true);
        c.Kill();
    };
    round();
    long long before = g_allocations.load();
    long long created = 0;
    for (auto _ : state) {
        round();
        created += 3;
    }
    long long allocs = g_allocations.load() - before;
    state.counters["allocs_per_tween"] = created ? double(allocs) / double(created) : 0.0;
    state.counters["pool"] = engine.Capacity();
    if (allocs != 0) state.SkipWithError("creating a tween allocated outside the pools");
}
BENCHMARK(BM_CreateAndKillTweens);

// Tweens that run to their end: 100 short tweens made and finished every two frames.
void BM_CreateAndFinishHundred(benchmark::State& state) {
    sb::World world;
    sb::TweenEngine& engine = sb::TweenEngine::Install(world);
    Meter& m = world.CreateObject("o").Add<Meter>();
    auto round = [&] {
        for (int i = 0; i < 100; ++i)
            engine.Virtual(m, 0.0f, 1.0f, 1.0f / 60.0f, [&m](float v) { m.value = v; }).OnComplete([&m] {
                ++m.updates;
            });
        world.StepFrames(2);
    };
    round();
    long long before = g_allocations.load();
    long long created = 0;
    for (auto _ : state) {
        round();
        created += 100;
    }
    long long allocs = g_allocations.load() - before;
    state.counters["allocs_per_tween"] = created ? double(allocs) / double(created) : 0.0;
    if (allocs != 0) state.SkipWithError("creating a tween allocated outside the pools");
}
BENCHMARK(BM_CreateAndFinishHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
