// One frame of the shipped level scene in steady play: the first track scrolling with its live
// platforms (swaying ones too), the ball jumping, riding and sliding under a steering finger, the decor,
// score balls, tweens and particles, on the virtual clock.
// Each benchmark iteration steps one frame; the figures are the median frame time and the heap
// allocations of the median frame, with the share of frames that allocate at all (those that create
// a score ball, a barrier or a decal, or set up a platform with a decal) and the mean per frame; the
// median frame and its allocations are printed as figures against the level scene's budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Figures.h"
#include "content/GameContent.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/PlayerMovement.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"
#include "support/SteeringBot.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

constexpr int kFrames = 2400;  // 40 s of play: well inside one scroll sequence

void BM_LevelSceneFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "skybeat-bench-level";
    std::filesystem::remove_all(data);
    sb::World world;
    world.Input().SetScreen(1080, 1920);
    sb::AudioService::Install(world, nullptr);
    sb::MusicClock::Install(world);  // as the program does
    sb::RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, sb::AssetWorker::Mode::Inline});
    for (int i = 0; i < 60 * 30 && !(world.ActiveSceneIndex() == 1 && sb::LevelConfig::Instance()); ++i)
        world.StepFrames(1);
    if (!sb::LevelConfig::Instance()) {
        state.SkipWithError("the level scene did not come up");
        return;
    }
    // A finger steers the ball onto every platform, so the run goes on (the bot runs outside the timing).
    sb::test::SteeringBot bot;
    for (int i = 0; i < 6 * 60; ++i) {  // the run has started, pools and tween slots are warm
        bot.Feed(world);
        world.StepFrames(1);
    }

    std::vector<double> micros;
    std::vector<size_t> allocs;
    micros.reserve(kFrames);
    allocs.reserve(kFrames);
    for (auto _ : state) {
        bot.Feed(world);
        sb::test::AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        world.StepFrames(1);
        const auto end = std::chrono::steady_clock::now();
        allocs.push_back(counter.Allocations());
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::vector<double> sortedMicros = micros;
    std::sort(sortedMicros.begin(), sortedMicros.end());
    std::vector<size_t> sortedAllocs = allocs;
    std::sort(sortedAllocs.begin(), sortedAllocs.end());
    size_t allocating = 0, total = 0;
    for (size_t a : allocs) {
        allocating += a > 0;
        total += a;
    }
    const auto n = static_cast<double>(allocs.size());
    const double medianMicros = sortedMicros[sortedMicros.size() / 2];
    state.counters["median_us"] = medianMicros;
    state.counters["p99_us"] = sortedMicros[sortedMicros.size() * 99 / 100];
    state.counters["median_allocs"] = static_cast<double>(sortedAllocs[sortedAllocs.size() / 2]);
    state.counters["allocating_frames_pct"] = 100.0 * static_cast<double>(allocating) / n;
    state.counters["mean_allocs"] = static_cast<double>(total) / n;
    sb::bench::AddFigure("level.frame_us", medianMicros, "us", "<=", 33);
    sb::bench::AddFigure("level.frame_allocs_median",
                         static_cast<double>(sortedAllocs[sortedAllocs.size() / 2]), "allocs", "<=", 0);
    sb::bench::AddFigure("level.frame_allocs_mean", static_cast<double>(total) / n, "allocs", "<=", 0);
    const sb::LevelConfig& level = *sb::LevelConfig::Instance();
    state.counters["live_platforms"] = static_cast<double>(level.LivePlatformCount());
    state.counters["shown"] = static_cast<double>(level.Stats().shown);
    if (const auto* ball = world.FindFirst<sb::PlayerMovement>()) {
        state.counters["landings"] = static_cast<double>(ball->Stats().perfect + ball->Stats().great);
        state.counters["missed"] = static_cast<double>(ball->Stats().missed);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelSceneFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

SB_BENCHMARK_MAIN_WITH_FIGURES()
