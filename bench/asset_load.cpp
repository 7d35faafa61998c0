// Asset loading costs: parsing and validating a track of N platforms from JSON text, a cached load,
// and an asynchronous load from disk delivered through the pump.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "gameplay/LevelDataset.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonReader.h"

namespace {

using namespace sb;

// Fills the track from the index alone, so each call with the same count yields the same JSON and
// timings stay comparable. The periods 7, 5, 3, 4 and 2 overlap to mix the field combinations:
// platform 3 is Moved with length 6.5, X about 0.41, Z 10, scored, with no curve and no ball.
LevelDataset MakeTrack(int platforms) {
    LevelDataset d;
    d.SongName = "Bench";
    d.AudioClipRef = AssetRef("Music/Bench.ogg");
    d.StyleSettings = AssetRef("Styles/Bench.json");
    d.GUID = "bench";
    for (int i = 0; i < platforms; ++i) {
        PlatformSetting p;
        p.Type = i % 7 == 3 ? PlatformType::Moved : PlatformType::Simple;
        p.X = static_cast<float>(i % 5) * 0.37f - 0.7f;
        p.Z = 4.0f + static_cast<float>(i) * 2.0f;
        p.Length = p.Type == PlatformType::Moved ? 6.5f : 0.0f;
        p.IsScored = i % 3 == 0;
        // The curve depends on the index, not on the type, so Simple platforms get one too; the
        // first Moved platform with a curve is number 24.
        if (i % 4 == 0) p.CurveMovement = AnimationCurve::EaseInOut(0, -1, 1, 1);
        d.PlatformSettings.push_back(p);
        if (i % 2 == 0) d.ScoreBalls.push_back({0, 1, p.Z + 1.0f});
    }
    return d;
}

void BM_ParseTrack(benchmark::State& state) {
    // The text is built before the timed loop, so generating and serialising the track stay out of
    // the result.
    std::string text = MakeTrack(static_cast<int>(state.range(0))).ToJson().dump();
    for (auto _ : state) {
        auto json = ParseJson(text, "bench.json");
        auto track = LevelDataset::FromJson(json.Value(), {"bench.json", "bench"});
        benchmark::DoNotOptimize(track);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseTrack)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

std::filesystem::path BenchRoot(int platforms) {
    auto root = std::filesystem::temp_directory_path() / "skybeat-bench-assets";
    std::filesystem::create_directories(root / "Tracks");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a database opens the folder. Repeated calls overwrite the same file.
    std::ofstream(root / "Tracks/Bench.json") << MakeTrack(platforms).ToJson().dump();
    return root;
}

void BM_CachedLoad(benchmark::State& state) {
    AssetDatabase db(BenchRoot(1000));
    AssetRef ref("Tracks/Bench.json");
    // Untimed first load, so that the loop repeats a request already served once. After an error
    // here the loop body does not run.
    if (!db.Load<LevelDataset>(ref).Ok()) state.SkipWithError("load failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(db.Load<LevelDataset>(ref));
}
BENCHMARK(BM_CachedLoad);

// Request, wait for the loading thread, pump: the latency a loader screen sees for one track.
void BM_AsyncLoadFromDisk(benchmark::State& state) {
    AssetDatabase db(BenchRoot(1000));
    AssetRef ref("Tracks/Bench.json");
    for (auto _ : state) {
        // Without this, later iterations could be answered from the copy the previous one loaded.
        db.Unload(ref);
        bool ok = false;
        db.LoadAsync<LevelDataset>(ref, CompletionGuard::Always(), [&](auto t) { ok = t != nullptr; });
        db.PumpUntilIdle(std::chrono::seconds(5));
        // The flag stays false both when the callback receives null and when it has not run by the
        // time the pump returns.
        if (!ok) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_AsyncLoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
