#include "backends/desktop/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/PngFile.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// Without a frame rate from the game and without a working vertical sync, frames are still capped
// here rather than spinning the processor.
constexpr int kFallbackFrameRate = 60;

// Output devices coming and going (headphones, USB cards) are the audio device's business.
void ForwardAudioDeviceEvent(World& world, const SDL_Event& e) {
    auto* audio = world.Service<AudioService>();
    if (!audio || e.adevice.iscapture) return;
    if (e.type == SDL_AUDIODEVICEADDED)
        audio->Device().OnOutputAdded();
    else
        audio->Device().OnOutputRemoved(e.adevice.which);
}

}  // namespace

DesktopLoop::DesktopLoop(World& world, const DesktopOptions& options) : world_(world), options_(options) {}

DesktopLoop::~DesktopLoop() {
    renderer_.reset();  // GL objects go while the context is still there
    window_.reset();
}

std::unique_ptr<DesktopLoop> DesktopLoop::Create(World& world, const DesktopOptions& options,
                                                 std::string& error) {
    std::unique_ptr<DesktopLoop> loop(new DesktopLoop(world, options));
    loop->window_ = DesktopWindow::Create(options, error);
    if (!loop->window_) return nullptr;
    loop->renderer_ = std::make_unique<GlRenderer>();
    if (!loop->renderer_->Init()) {
        error = "the OpenGL shaders could not be built (see the lines above)";
        return nullptr;
    }
    Log::Info("window: " + loop->window_->GlDescription());
    int pw = 0, ph = 0, w = 0, h = 0;
    loop->window_->PointSize(pw, ph);
    loop->window_->PixelSize(w, h);
    loop->input_.SetScreen(world.Input(), pw, ph, w, h);
    return loop;
}

void DesktopLoop::PollInput() {
    InputState& in = world_.Input();
    int pw = 0, ph = 0;
    window_->PointSize(pw, ph);
    window_->PixelSize(width_, height_);
    input_.SetScreen(in, pw, ph, width_, height_);
    input_.BeginFrame(in);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED)
            ForwardAudioDeviceEvent(world_, e);
        input_.Handle(e, in);
    }
    input_.EndFrame(in);
    if (in.quitRequested) world_.RequestQuit();
}

void DesktopLoop::Draw() {
    const FrameTime& t = world_.Time();
    window_->SetVSync(t.vSync);
    renderer_->Render(world_, width_, height_);
}

bool DesktopLoop::SaveScreenshot(const std::string& path) {
    renderer_->ReadPixels(width_, height_, pixels_);
    const PngWriteResult r = WritePng(path, width_, height_, pixels_);
    if (r.ok)
        Log::Info("screenshot saved to " + path + " (" + std::to_string(width_) + "x" +
                  std::to_string(height_) + ")");
    else
        Log::Error(r.error);
    return r.ok;
}

bool DesktopLoop::Frame() {
    PollInput();
    world_.Step();
    ++frames_;
    Draw();

    bool keepGoing = !world_.QuitRequested();
    if (world_.Input().KeyPressed(Key::F12))
        SaveScreenshot(options_.screenshotFolder + "/skybeat-" + std::to_string(world_.Time().frameCount) +
                       ".png");
    if (!options_.screenshotPath.empty() && !screenshotDone_ &&
        world_.Time().unscaledTime >= options_.screenshotAfterSeconds) {
        screenshotDone_ = true;
        exitCode_ = SaveScreenshot(options_.screenshotPath) ? 0 : 1;
        keepGoing = false;
    }
    window_->Swap();
    return keepGoing;
}

int DesktopLoop::Run(int64_t maxFrames) {
    IClock& clock = world_.Clock();
    while (maxFrames < 0 || frames_ < maxFrames) {
        const FrameTime& t = world_.Time();
        const bool paced = t.vSync && window_->VSyncActive();
        const int fps = t.targetFrameRate > 0 ? t.targetFrameRate : (paced ? -1 : kFallbackFrameRate);
        const double wait = limiter_.WaitBeforeFrame(clock.Now(), fps, t.targetFrameRate > 0 ? false : paced);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (!Frame()) break;
    }
    return exitCode_;
}

}  // namespace sb
