// What the platform itself costs before a game can show its first frame: a program that does nothing
// but open SDL's video, a 720 x 1280 window with an OpenGL 3.3 core context as the desktop backend asks
// for it, clear it and swap twice. It runs itself N times as a child process and prints the medians of
// each moment, measured from the spawn of the child:
//   main     the process is started (the dynamic loader and static initialisers are done)
//   video    SDL_InitSubSystem(SDL_INIT_VIDEO): the X server's connection
//   window   SDL_CreateWindow with SDL_WINDOW_OPENGL: SDL loads the GL library and its driver here
//   context  SDL_GL_CreateContext
//   frame    the first glClear + swap + glFinish done
//   second   the second one
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1600x24"
//       ./build/release/bench/bench_gl_window_floor [--runs N]
//
// bench_gl_window_floor links SDL2 alone; bench_gl_window_floor_game_libs is the same program linked
// with the shared libraries the game's program loads at start, so the difference is what a process of
// that size pays for the same window; bench_gl_window_floor_with_aubio adds the beat tracking library,
// which the program linked until it opened it only for an import (about 160 libraries in all with
// FFmpeg's). Nothing of the game runs.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

#ifdef FLOOR_WITH_GAME_LIBS
// One call into each library the game links directly, so the linker keeps every one of them.
#ifdef FLOOR_WITH_AUBIO
#include <aubio/aubio.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include <epoxy/gl.h>
#include <openssl/crypto.h>
#include <sndfile.h>
#endif

namespace {

constexpr int kMoments = 6;
const char* const kNames[kMoments] = {"main", "video", "window", "context", "frame", "second"};

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

using GlClearColor = void (*)(float, float, float, float);
using GlClear = void (*)(unsigned);
using GlFinish = void (*)();

int RunChild() {
    double at[kMoments] = {};
    at[0] = Now();
#ifdef FLOOR_WITH_GAME_LIBS
    if (std::getenv("FLOOR_NEVER_SET")) {  // never true: only keeps the libraries linked
#ifdef FLOOR_WITH_AUBIO
        new_fvec(1);
#endif
        sf_version_string();
        FT_Library ft = nullptr;
        FT_Init_FreeType(&ft);
        OpenSSL_version_num();
        epoxy_gl_version();
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    at[1] = Now();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    at[2] = Now();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    at[3] = Now();
    auto clearColor = reinterpret_cast<GlClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (!clearColor || !clear || !finish) return 1;
    SDL_GL_SetSwapInterval(0);
    for (int frame = 0; frame < 2; ++frame) {
        clearColor(0.1f, 0.2f, 0.3f, 1.0f);
        clear(0x4000 | 0x100);  // colour and depth
        SDL_GL_SwapWindow(window);
        finish();
        at[4 + frame] = Now();
    }
    std::printf("moments");
    for (double t : at)
        std::printf(" %.6f", t);
    std::printf("\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Spawns this program as a child; its moments, relative to the spawn, or false.
bool SpawnChild(double (&moments)[kMoments]) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe", child[] = "--child";
    char* args[] = {self, child, nullptr};
    pid_t pid = 0;
    const double started = Now();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = text.rfind("moments ");
    if (at == std::string::npos) return false;
    double t[kMoments];
    if (std::sscanf(text.c_str() + at, "moments %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4],
                    &t[5]) != kMoments)
        return false;
    for (int i = 0; i < kMoments; ++i)
        moments[i] = t[i] - started;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0) return RunChild();
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N (1..50)]\n", argv[0]);
            return 2;
        }
    }
    if (runs < 1 || runs > 50) return 2;
    std::vector<double> all[kMoments];
    for (int r = 0; r < runs; ++r) {
        double m[kMoments];
        if (!SpawnChild(m)) {
            std::fprintf(stderr, "run %d: the window or its GL context could not be opened\n", r + 1);
            return 1;
        }
        std::printf("run %d:", r + 1);
        for (int i = 0; i < kMoments; ++i) {
            all[i].push_back(m[i]);
            std::printf(" %s %.1f", kNames[i], m[i] * 1e3);
        }
        std::printf(" ms\n");
    }
    std::printf("median ms after the spawn:");
    for (int i = 0; i < kMoments; ++i)
        std::printf(" %s %.1f", kNames[i], Median(all[i]) * 1e3);
    std::printf("\n");
    return 0;
}
