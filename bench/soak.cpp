// 200 autoplay runs through the catalogue in one headless process (`skybeat --headless --autoplay
// --runs 200`, a child process from a fresh data folder): the resident memory each run records as it
// starts must stay flat after the first cycle through the tracks (which decodes each track's music once),
// the peak resident memory of the whole process under the headless limit, and every run won.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Figures.h"

namespace {

using namespace sb::bench;

// SKYBEAT_SOAK_RUNS overrides the 200 runs (a quicker look).
void BM_Soak(benchmark::State& state) {
    const char* env = std::getenv("SKYBEAT_SOAK_RUNS");
    const int runs = env && std::atoi(env) > 0 ? std::atoi(env) : 200;
    const auto data = FreshDataFolder("skybeat-bench-soak");
    for (auto _ : state) {
        const ChildRun run = RunProgram(AutoplayArgs(data, runs));
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallToLastRecord);
        // The first cycle through the catalogue decodes each track's music once; it is the reference.
        std::set<std::string> tracks;
        for (const std::string& r : run.lines)
            tracks.insert(StringField(r, "guid"));
        const size_t cycle = std::max<size_t>(tracks.size(), 1);
        double first = 0, later = 0;
        int won = 0;
        // Each track's resident memory at its first start, its second (the first after a whole cycle)
        // and its last: a leak shows as a rise from the second on, in every track.
        std::map<std::string, std::vector<double>> byTrack;
        for (size_t i = 0; i < run.lines.size(); ++i) {
            const double kib = Field(run.lines[i], "residentKiB");
            double& max = i < cycle ? first : later;
            max = std::max(max, kib);
            won += run.lines[i].find("\"won\":true") != std::string::npos;
            byTrack[StringField(run.lines[i], "track")].push_back(kib);
            std::printf("soak: run %zu, %s, resident at its start %.0f KiB\n", i + 1,
                        StringField(run.lines[i], "track").c_str(), kib);
        }
        for (const auto& [track, kib] : byTrack)
            std::printf(
                "soak: %s: %zu runs, resident at the start of its first %.0f KiB, second %.0f KiB, last %.0f "
                "KiB\n",
                track.c_str(), kib.size(), kib.front(), kib[std::min<size_t>(1, kib.size() - 1)], kib.back());
        const double growth = first > 0 && later > 0 ? 100.0 * (later - first) / first : 0.0;
        state.counters["runs"] = double(run.lines.size());
        state.counters["won"] = won;
        state.counters["first_cycle_MB"] = first * 1024 / 1e6;
        state.counters["later_max_MB"] = later * 1024 / 1e6;
        state.counters["peak_MB"] = double(run.peakKiB) * 1024 / 1e6;
        sb::bench::AddFigure("soak.rss_growth_pct", growth, "%", "<=", 5);
        sb::bench::AddFigure("soak.peak_rss_mb", double(run.peakKiB) * 1024 / 1e6, "MB", "<=", 80);
        sb::bench::AddFigure("soak.runs_won", won, "runs", ">=", double(run.lines.size()));
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_Soak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

SB_BENCHMARK_MAIN_WITH_FIGURES()
