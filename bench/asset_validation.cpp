// The content check behind --validate-assets: the whole shipped assets folder (every file loaded, every
// clip decoded once), and the playability rules alone over the largest shipped track.
#include <benchmark/benchmark.h>

#include "content/AssetValidator.h"
#include "content/TrackLayout.h"
#include "gameplay/LevelDataset.h"
#include "platform/assets/AssetDatabase.h"

namespace {

void BM_ValidateShippedAssets(benchmark::State& state) {
    size_t problems = 0;
    for (auto _ : state)
        problems = sb::FindAssetProblems(SKYBEAT_TEST_ASSETS).size();
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_ValidateShippedAssets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrackLayoutCheck(benchmark::State& state) {
    sb::AssetDatabase db(SKYBEAT_TEST_ASSETS, {.mode = sb::AssetWorker::Mode::Inline});
    auto track = db.Load<sb::LevelDataset>(sb::AssetRef("Levels/PixelOrchardDash.json"));
    if (!track) {
        state.SkipWithError("Levels/PixelOrchardDash.json does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sb::TrackLayout::Check(*track.Value(), sb::SteeringReach{}));
    state.counters["platforms"] = static_cast<double>(track.Value()->PlatformSettings.size());
}
BENCHMARK(BM_TrackLayoutCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
