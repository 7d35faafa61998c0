#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backends/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

bool DisplayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

uint64_t SeedFor(const CommandLine& options) {
    if (options.seedGiven) return options.seed;
    return static_cast<uint64_t>(std::time(nullptr));
}

int RunHeadless(const CommandLine& options) {
    auto clock = std::make_unique<VirtualClock>();
    VirtualClock& clockRef = *clock;
    World world(std::move(clock), SeedFor(options));
    world.Input().SetScreen(1080, 1920);
    HeadlessOptions run;
    // Without a game to end the run, stop after ten minutes of virtual time.
    run.maxFrames = options.frames >= 0 ? options.frames : 60 * 60 * 10;
    HeadlessLoop loop(world, clockRef);
    int64_t frames = loop.Run(run);
    std::printf("headless: ran %lld frames (%.1f s of game time)\n", static_cast<long long>(frames),
                world.Time().time);
    return 0;
}

}  // namespace

int RunProgram(const CommandLine& options) {
    bool headless = options.headless || !DisplayPresent();
#ifndef SKYBEAT_HAS_DESKTOP
    headless = true;
#endif
    if (!options.headless && headless) Log::Info("no display: running headless");
    if (headless) return RunHeadless(options);
    Log::Warning("the desktop window is not available in this build yet: running headless");
    return RunHeadless(options);
}

}  // namespace sb
