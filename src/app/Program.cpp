#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/EngineServices.h"
#include "backends/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#ifdef SKYBEAT_HAS_DESKTOP
#include "backends/desktop/DesktopLoop.h"
#include "backends/desktop/SdlAudioDevice.h"
#endif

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
    InstallEngineServices(world, nullptr);
    HeadlessOptions run;
    // Without a game to end the run, stop after ten minutes of virtual time.
    run.maxFrames = options.frames >= 0 ? options.frames : 60 * 60 * 10;
    HeadlessLoop loop(world, clockRef);
    int64_t frames = loop.Run(run);
    std::printf("headless: ran %lld frames (%.1f s of game time)\n", static_cast<long long>(frames),
                world.Time().time);
    return 0;
}

#ifdef SKYBEAT_HAS_DESKTOP
int RunDesktop(const CommandLine& options) {
    World world(std::make_unique<RealClock>(), SeedFor(options));
    DesktopOptions desktop;
    desktop.windowWidth = options.windowWidth;
    desktop.windowHeight = options.windowHeight;
    desktop.fullscreen = options.fullscreen;
    desktop.audioBufferFrames = options.audioBuffer;
    desktop.screenshotPath = options.screenshot;
    desktop.screenshotAfterSeconds = options.screenshotAfter;
    std::string error;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Create(world, desktop, error);
    if (!loop) {
        Log::Error("desktop: " + error + " (--headless plays without a window)");
        return 1;
    }
    InstallEngineServices(world, std::make_unique<SdlAudioDevice>(options.audioBuffer));
    return loop->Run(options.frames);
}
#endif

}  // namespace

int RunProgram(const CommandLine& options) {
    bool headless = options.headless || !DisplayPresent();
#ifndef SKYBEAT_HAS_DESKTOP
    headless = true;
#endif
    if (headless && !options.screenshot.empty()) {
        // Reporting success without the picture would hide the failure from a script.
        Log::Error(options.headless
                       ? "--screenshot needs a window and cannot be combined with --headless"
                       : "--screenshot needs a window: no display was found (or the build has none)");
        return 2;
    }
    if (!options.headless && headless) Log::Info("no display: running headless");
    if (headless) return RunHeadless(options);
#ifdef SKYBEAT_HAS_DESKTOP
    return RunDesktop(options);
#else
    return RunHeadless(options);
#endif
}

}  // namespace sb
