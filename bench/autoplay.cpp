// The whole headless program as a player's machine runs it: `skybeat --headless --autoplay` started as
// a child process from a fresh data folder, timed from the spawn to the run's summary line, its peak
// resident memory read from the kernel's accounting of the child (wait4). It plays the first track of
// the catalogue (Mossglass Evening, 86 s) once per repetition: speed is the run's game seconds over the
// process's wall seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Figures.h"

namespace {

using namespace sb::bench;

void BM_AutoplayTrack(benchmark::State& state) {
    const auto data = FreshDataFolder("skybeat-bench-autoplay");
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const ChildRun run = RunProgram(AutoplayArgs(data, 1));
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallToLastRecord);
        const double game = Field(run.lines.front(), "virtualSeconds");
        const double speed = game / run.wallToLastRecord;
        state.counters["game_s"] = game;
        state.counters["speed_x"] = speed;
        state.counters["peak_MB"] = double(run.peakKiB) * 1024 / 1e6;
        sb::bench::AddFigure("autoplay.speed_x", speed, "x", ">=", 200);
        sb::bench::AddFigure("autoplay.peak_rss_mb", double(run.peakKiB) * 1024 / 1e6, "MB", "<=", 80);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplayTrack)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

SB_BENCHMARK_MAIN_WITH_FIGURES()
