// Costs of the preferences store: in-frame reads and writes (memory only), and the disk operations
// Open() and Save() for a store the size a long-played game reaches.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/prefs/PreferencesStore.h"

namespace {

std::filesystem::path BenchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("skybeat-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// About what a player who opened every track and skin has: a record and an open flag per track,
// a counter per skin, and the fixed keys.
void Fill(sb::PreferencesStore& store, int tracks) {
    for (int i = 0; i < tracks; ++i) {
        const std::string guid = "3f2a9c1e-0000-4000-8000-" + std::to_string(100000000000 + i);
        store.SetInt(guid, 1);
        store.SetInt("R" + guid, 12345 + i);
        store.SetInt("SKIN_Skin" + std::to_string(i), 1000);
    }
    store.SetInt("COINS", 123456);
    store.SetString("LAST_DATE_7DAYS", "05/03/2024");
    store.SetString("SELECTED_LEVEL", "3f2a9c1e-0000-4000-8000-100000000007");
}

void BM_GetInt(benchmark::State& state) {
    const auto dir = BenchFolder();
    sb::PreferencesStore store(dir);
    Fill(store, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("COINS", 0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt);

void BM_SetIntExistingKey(benchmark::State& state) {
    const auto dir = BenchFolder();
    sb::PreferencesStore store(dir);
    Fill(store, 40);
    std::int32_t v = 0;
    for (auto _ : state)
        store.SetInt("COINS", ++v);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetIntExistingKey);

void BM_Save(benchmark::State& state) {
    const auto dir = BenchFolder();
    sb::PreferencesStore store(dir);
    Fill(store, static_cast<int>(state.range(0)));
    std::int32_t v = 0;
    for (auto _ : state) {
        store.SetInt("COINS", ++v);  // a change, so every Save really writes
        if (!store.Save()) state.SkipWithError("save failed");
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(store.FilePath())) + " bytes");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
    const auto dir = BenchFolder();
    {
        sb::PreferencesStore store(dir);
        Fill(store, static_cast<int>(state.range(0)));
        store.Save();
    }
    for (auto _ : state) {
        sb::PreferencesStore store(dir);
        benchmark::DoNotOptimize(store.Open());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Open)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
