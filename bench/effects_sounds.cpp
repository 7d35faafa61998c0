// The effect and sound services in steady play: one SpawnFX that reuses a pooled effect (placed on a
// parent, played, its timed return scheduled), its return in the next frame, and one PlaySound through
// the service's source. Reports the heap allocations per call (must be zero once the pools are warm).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/ParticleSystem.h"
#include "services/FXManager.h"
#include "services/SoundManager.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

constexpr int kPooled = 64;

sb::TemplatePtr Effect(std::string name) {
    return sb::MakeTemplate(std::move(name), [](sb::GameObject& root) {
        sb::ParticleSettings s;
        s.playOnEnable = false;
        s.bursts = {{0.0f, 12}};
        s.maxParticles = 12;
        root.Add<sb::ParticleSystem>(s);
    });
}

sb::FXManager& AddEffects(sb::World& world) {
    auto settings = std::make_shared<sb::FxSettings>();
    std::vector<sb::TemplatePtr> prefabs;
    for (const auto& [kind, name] : sb::kFxEnumNames) {
        settings->fxDatas.push_back({sb::AssetRef("Templates/Fx/" + std::string(name)), kPooled});
        prefabs.push_back(Effect(std::string(name)));
    }
    auto& fx = world.CreateObject("Services").Add<sb::FXManager>();
    fx.SetSettings(settings, prefabs);
    return fx;
}

// Spawns kPooled coin effects (timed), then steps one frame, in which all of them are returned.
void BM_SpawnFXFromPool(benchmark::State& state) {
    sb::World world;
    sb::FXManager& fx = AddEffects(world);
    sb::GameObject& platform = world.CreateObject("Platform");
    world.StepFrames(1);
    auto round = [&] {
        for (int i = 0; i < kPooled; ++i)
            fx.SpawnFX(sb::FxEnum::Coin, {0, 1, float(i)}, &platform.GetTransform(), 0.0f);
        world.StepFrames(1);
    };
    round();
    round();  // warm: tween slots and children lists at their size
    long long spawns = 0;
    sb::test::AllocationCounter allocations;
    for (auto _ : state) {
        for (int i = 0; i < kPooled; ++i)
            benchmark::DoNotOptimize(
                fx.SpawnFX(sb::FxEnum::Coin, {0, 1, float(i)}, &platform.GetTransform(), 0.0f));
        state.PauseTiming();
        world.StepFrames(1);  // the returns, and a whole frame: not part of the spawn figure
        state.ResumeTiming();
        spawns += kPooled;
    }
    const long long allocs = static_cast<long long>(allocations.Allocations());
    state.SetItemsProcessed(spawns);
    state.counters["allocs_per_spawn"] = spawns ? double(allocs) / double(spawns) : 0.0;
    if (fx.IdleCount("Coin") != kPooled) state.SkipWithError("effects were not returned");
}
BENCHMARK(BM_SpawnFXFromPool)->Unit(benchmark::kMicrosecond);

// A frame in which kPooled effects are returned to their pool (their play time ended), against the
// same frame with nothing to return: the difference is the cost of the returns.
void BM_FrameReturningEffects(benchmark::State& state) {
    const bool returns = state.range(0) != 0;
    sb::World world;
    sb::FXManager& fx = AddEffects(world);
    world.StepFrames(1);
    for (int warm = 0; warm < 2; ++warm) {
        for (int i = 0; i < kPooled; ++i)
            fx.SpawnFX(sb::FxEnum::Star, {}, 0.0f);
        world.StepFrames(3);  // returned, and the bursts' particles run out
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (returns)
            for (int i = 0; i < kPooled; ++i)
                fx.SpawnFX(sb::FxEnum::Star, {}, 0.0f);
        state.ResumeTiming();
        world.StepFrames(1);
    }
}
BENCHMARK(BM_FrameReturningEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlaySound(benchmark::State& state) {
    sb::World world;
    sb::AudioService::Install(world);
    const auto dir = std::filesystem::temp_directory_path() / "skybeat-bench-sounds";
    sb::PreferencesService::Install(world, dir);
    auto settings = std::make_shared<sb::SoundSettings>();
    std::vector<std::shared_ptr<sb::AudioClip>> clips;
    for (const auto& [value, name] : sb::kSoundEnumNames) {
        settings->soundDatas.push_back({sb::AssetRef("Sounds/" + std::string(name) + ".wav"), 1, 1, ""});
        clips.push_back(
            sb::AudioClip::FromSamples(std::string(name), 1, 48000, std::vector<float>(4800, 0.1f)));
    }
    auto& sound = world.CreateObject("Services").Add<sb::SoundManager>();
    sound.SetSettings(settings, clips);
    world.StepFrames(1);
    for (int i = 0; i < 8; ++i)
        sound.PlaySound(sb::SoundEnum::Coin);
    long long plays = 0;
    sb::test::AllocationCounter allocations;
    for (auto _ : state) {
        sound.PlaySound(plays % 2 ? sb::SoundEnum::Coin : sb::SoundEnum::Star);
        ++plays;
    }
    const long long allocs = static_cast<long long>(allocations.Allocations());
    state.counters["allocs_per_play"] = plays ? double(allocs) / double(plays) : 0.0;
}
BENCHMARK(BM_PlaySound);

}  // namespace

BENCHMARK_MAIN();
