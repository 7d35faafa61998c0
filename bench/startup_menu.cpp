// Start-up of the whole program to the main menu's first frame, as a player meets it: the process is
// started afresh (a new data folder each time) and watched until the frame that first shows the main
// menu is done (on the desktop: drawn and swapped). What the game itself schedules in that time, the
// loading sequence's 0.6-0.8 s wait after the track's music is loaded (0.8 s from the choice of the
// track, less the load) and the 0.4 s before the level scene is let in, is taken off; the rest is the
// overhead: process start, window and GL context, the engine's services, the catalogue, the scenes'
// builds and their first frames. The music's load (its file's header, on the loading thread on the
// desktop, inline headless) is the time from the track's choice to the clip's arrival; its decode runs
// on the asset system's decoding thread and the music's first Play waits for it. What of the music sits
// on the path is the main thread's wait for the decode before the menu's first frame, plus, should the
// samples arrive decoded (an inline decode), the whole frame they arrived in, plus on the desktop what
// of the load the 0.8 s did not cover.
//
//   LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1600x24"
//       ./build/release/bench/bench_startup_menu [--runs N] [--headless]
//
// The program runs itself N times (default 7) as child processes and prints the medians, one
// "figure" line each (--trace: and each run's frames up to the menu's, times after the spawn); "chosen ms" is
// the time from the start to the track's choice, where the scheduled waits begin (everything before it is
// overhead).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/MainMenuScreen.h"

extern char** environ;

namespace {

using namespace sb;

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One start-up, as a child process reports it (monotonic seconds, and the world's time).
struct Moments {
    double chosen = -1, chosenGame = 0;  // the track chosen (LevelsSystem has its dataset)
    double music = -1, musicGame = 0;    // its music loaded and resident
    double menu = -1, menuGame = 0;      // the main menu's first frame done
    double musicFrameStart = -1;         // the start of the frame in which the music arrived
    double musicFrameEnd = -1;           // and its end
    int decodedOnArrival = 0;            // 1: the samples were resident as the clip arrived
    double waited = 0;                   // main-thread wait for the decode before the menu's frame
};

bool MenuShown(World& world) {
    UiScreenManager* screens = UiScreenManager::Instance(world);
    auto* menu = screens ? screens->GetActiveScreen<MainMenuScreen>(MainMenuScreen::kKey) : nullptr;
    return menu && menu->IsActive();
}

// One frame of the child, for --trace: when its step began and ended, when it was shown (the desktop's
// swap; headless the step's end), and the world's time at its end.
struct TracedFrame {
    double start = 0, stepped = 0, shown = 0, game = 0;
};

// The child: runs the program until the main menu's first frame is done, then prints the moments (and
// with `trace`, every frame before them).
int RunChild(bool headless, bool trace) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("skybeat-startup-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(data);
    CommandLine options;
    options.headless = headless;
    options.seed = 1;
    options.seedGiven = true;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.frames = 60 * 20;  // a start-up that never reaches the menu ends here
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;

    Moments m;
    bool menuStepped = false, done = false;
    double frameStart = 0;
    std::vector<TracedFrame> frames;
    if (trace) frames.reserve(4096);
    RunWatch watch;
    watch.beforeStep = [&](World&) { frameStart = MonotonicSeconds(); };
    watch.afterStep = [&](World& w) {
        if (done) return false;
        if (trace) frames.push_back({frameStart, MonotonicSeconds(), MonotonicSeconds(), w.Time().time});
        const LevelsSystem* levels = LevelsSystem::Instance();
        const LevelDataset* track = levels ? levels->CurrentLevelDataset().get() : nullptr;
        if (track && m.chosen < 0) {
            m.chosen = MonotonicSeconds();
            m.chosenGame = w.Time().time;
        }
        if (track && track->PersistentAudio() && m.music < 0) {
            m.music = MonotonicSeconds();
            m.musicGame = w.Time().time;
            m.musicFrameStart = frameStart;
            m.musicFrameEnd = m.music;
            m.decodedOnArrival = track->PersistentAudio()->IsResident() ? 1 : 0;
        }
        if (!menuStepped && MenuShown(w)) {
            menuStepped = true;
            m.menuGame = w.Time().time;
            if (track && track->PersistentAudio()) m.waited = track->PersistentAudio()->WaitedSeconds();
        }
        return true;
    };
    watch.afterFrame = [&](World&) {
        if (trace && !done && !frames.empty()) frames.back().shown = MonotonicSeconds();
        if (menuStepped && !done) {
            m.menu = MonotonicSeconds();
            done = true;
        }
    };
    RunProgram(options, watch);
    std::filesystem::remove_all(data);
    for (const TracedFrame& f : frames)
        std::printf("frame %.6f %.6f %.6f %.6f\n", f.start, f.stepped, f.shown, f.game);
    std::printf("moments %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f %d %.6f\n", m.chosen, m.chosenGame, m.music,
                m.musicGame, m.menu, m.menuGame, m.musicFrameStart, m.musicFrameEnd, m.decodedOnArrival,
                m.waited);
    return m.menu > 0 ? 0 : 1;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Starts this program as a child and reads its moments; false when it failed. With `trace`, prints the
// child's frames (milliseconds after the spawn) as they come.
bool SpawnChild(const char* self, bool headless, bool trace, double& started, Moments& m) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args{const_cast<char*>(self), const_cast<char*>("--child")};
    if (headless) args.push_back(const_cast<char*>("--headless"));
    if (trace) args.push_back(const_cast<char*>("--trace"));
    args.push_back(nullptr);
    pid_t pid = 0;
    started = MonotonicSeconds();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = text.rfind("moments ");
    if (at == std::string::npos) return false;
    if (trace) {
        std::printf("%-6s %10s %10s %10s %10s %12s\n", "frame", "start ms", "step ms", "shown ms", "draw ms",
                    "game s");
        int n = 0;
        for (size_t line = text.find("frame "); line != std::string::npos && line < at;
             line = text.find("frame ", line + 1)) {
            TracedFrame f;
            if (std::sscanf(text.c_str() + line, "frame %lf %lf %lf %lf", &f.start, &f.stepped, &f.shown,
                            &f.game) != 4)
                continue;
            std::printf("%-6d %10.1f %10.1f %10.1f %10.1f %12.3f\n", ++n, (f.start - started) * 1e3,
                        (f.stepped - f.start) * 1e3, (f.shown - started) * 1e3, (f.shown - f.stepped) * 1e3,
                        f.game);
        }
    }
    return std::sscanf(text.c_str() + at, "moments %lf %lf %lf %lf %lf %lf %lf %lf %d %lf", &m.chosen,
                       &m.chosenGame, &m.music, &m.musicGame, &m.menu, &m.menuGame, &m.musicFrameStart,
                       &m.musicFrameEnd, &m.decodedOnArrival, &m.waited) == 10 &&
           m.menu > 0 && m.chosen > 0 && m.music > 0;
}

}  // namespace

int main(int argc, char** argv) {
    TuneProcessAllocator();  // as the program's main does
    int runs = 7;
    bool headless = false, child = false, trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--headless")
            headless = true;
        else if (a == "--child")
            child = true;
        else if (a == "--trace")
            trace = true;
        else {
            std::fprintf(stderr, "usage: bench_startup_menu [--runs N (1..50)] [--headless] [--trace]\n");
            return 2;
        }
    }
    if (!headless && !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup_menu: no display (run it under xvfb-run, or pass --headless)\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (child) return RunChild(headless, trace);
    if (runs < 1 || runs > 50) return 2;

    std::vector<double> toMenu, overhead, decode, decodeOnPath, game, chosen;
    std::printf("%-4s %12s %14s %12s %14s %12s %12s\n", "run", "to menu ms", "waits ms", "overhead ms",
                "music load ms", "on path ms", "chosen ms");
    for (int i = 0; i < runs; ++i) {
        double started = 0;
        Moments m;
        if (!SpawnChild("/proc/self/exe", headless, trace, started, m)) {
            std::fprintf(stderr, "bench_startup_menu: run %d did not reach the main menu\n", i + 1);
            return 1;
        }
        const double load = m.musicGame - m.chosenGame;
        // Headless the waits pass on the virtual clock and cost only their frames' work; on the
        // desktop they are the scheduled delays themselves.
        const double waits =
            headless ? 0.0 : LevelsSystem::SceneLoadDelay(load) + LevelsSystem::kActivationDelay;
        const double total = m.menu - started;
        // What of the music the start-up waited for: the wait for its decode, the frame it arrived in
        // when it arrived decoded, and on the desktop whatever of the load the 0.8 s did not cover.
        const double arrivalFrame = m.musicFrameEnd - m.musicFrameStart;
        const double onPath = m.waited + (m.decodedOnArrival ? arrivalFrame : 0.0) +
                              (headless ? 0.0 : std::max(0.0, load - 0.2));
        toMenu.push_back(total);
        overhead.push_back(total - waits);
        decode.push_back(headless ? arrivalFrame : m.music - m.chosen);
        decodeOnPath.push_back(onPath);
        game.push_back(m.menuGame);
        chosen.push_back(m.chosen - started);
        std::printf("%-4d %12.1f %14.1f %12.1f %14.1f %12.1f %12.1f\n", i + 1, total * 1e3, waits * 1e3,
                    (total - waits) * 1e3, decode.back() * 1e3, onPath * 1e3, chosen.back() * 1e3);
    }
    const std::string prefix = headless ? "headless." : "desktop.";
    std::printf("figure %sstartup_to_menu_ms %.1f ms <= %g\n", prefix.c_str(), Median(toMenu) * 1e3,
                headless ? 100.0 : 1300.0);
    std::printf("figure %sstartup_overhead_ms %.1f ms <= 100\n", prefix.c_str(), Median(overhead) * 1e3);
    std::printf("figure %sstartup_music_load_on_path_ms %.1f ms <= 0\n", prefix.c_str(),
                Median(decodeOnPath) * 1e3);
    std::printf(
        "(median music load %.1f ms; the menu's first frame at %.3f s of the game's clock; the track "
        "chosen %.1f ms after the start)\n",
        Median(decode) * 1e3, Median(game), Median(chosen) * 1e3);
    return 0;
}
