#include "backends/desktop/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/PngFile.h"
#include "platform/audio/AudioService.h"
#include "platform/core/AppPresence.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// Without a frame rate from the game and without a working vertical sync, frames are still capped
// here rather than spinning the processor.
constexpr int kFallbackFrameRate = 60;
// States of the scene pass warmed a frame while the first frames (the loading screen's) are drawn: the
// first of a program can take a software rasteriser 20 ms on two cores, so one a frame keeps the
// loading screen moving, and the 20 of them are done in under half a second, long before the scene
// that draws under them comes in.
constexpr int kWarmStatesPerFrame = 1;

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
    if (window_) RememberWindowSize();
    renderer_.reset();  // GL objects go while the context is still there
    window_.reset();
}

std::unique_ptr<DesktopLoop> DesktopLoop::Create(World& world, const DesktopOptions& options,
                                                 std::string& error) {
    std::unique_ptr<DesktopLoop> loop = Prepare(world, options);
    if (!loop->Open(error)) return nullptr;
    return loop;
}

std::unique_ptr<DesktopLoop> DesktopLoop::Prepare(World& world, const DesktopOptions& options) {
    return std::unique_ptr<DesktopLoop>(new DesktopLoop(world, options));
}

bool DesktopLoop::StepBeforeOpen(const std::function<bool(World&)>& ready, double seconds) {
    const bool asked = options_.windowWidth > 0 && options_.windowHeight > 0;
    world_.Input().SetScreen(asked ? options_.windowWidth : 720, asked ? options_.windowHeight : 1280);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_) {
        if (hooks_.beforeStep) hooks_.beforeStep(world_);
        world_.Step();  // not one of the loop's frames: `maxFrames` counts frames drawn
        if ((hooks_.afterStep && !hooks_.afterStep(world_)) || world_.QuitRequested()) ended_ = true;
        if (ended_ || ready(world_) || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !ended_;
}

bool DesktopLoop::Open(std::string& error) {
    std::optional<WindowSize> remembered;
    if (!options_.windowSizeFile.empty() && (options_.windowWidth <= 0 || options_.windowHeight <= 0))
        remembered = WindowSizeFile::Load(options_.windowSizeFile);
    window_ = DesktopWindow::Create(options_, error, remembered);
    if (!window_) return false;
    openedAt_ = window_->WindowedSize();
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init()) {
        error = "the OpenGL shaders could not be built (see the lines above)";
        return false;
    }
    Log::Info("window: " + window_->GlDescription());
    int pw = 0, ph = 0, w = 0, h = 0;
    window_->PointSize(pw, ph);
    window_->PixelSize(w, h);
    picture_ = LetterboxPicture(w, h);
    input_.SetScreen(world_.Input(), pw, ph, w, h, picture_);
    return true;
}

void DesktopLoop::RememberWindowSize() {
    const WindowSize now = window_->WindowedSize();
    if (options_.windowSizeFile.empty() || now == openedAt_) return;
    if (WindowSizeFile::Save(options_.windowSizeFile, now)) openedAt_ = now;
}

void DesktopLoop::HandleWindowKeys(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F11 ||
         ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
          (e.key.keysym.mod & KMOD_ALT))))
        window_->ToggleFullscreen();
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            shown_ = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            shown_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_->NoteResized();
            break;
        default:
            break;
    }
    AppPresence::Of(world_).SetPresent(focused_ && shown_);
}

void DesktopLoop::PollInput() {
    InputState& in = world_.Input();
    int pw = 0, ph = 0;
    window_->PointSize(pw, ph);
    window_->PixelSize(width_, height_);
    picture_ = LetterboxPicture(width_, height_);
    input_.SetScreen(in, pw, ph, width_, height_, picture_);
    input_.BeginFrame(in);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED)
            ForwardAudioDeviceEvent(world_, e);
        HandleWindowKeys(e);
        input_.Handle(e, in);
    }
    input_.EndFrame(in);
    // The frame is drawn at the size the events left the window at.
    window_->PointSize(pw, ph);
    window_->PixelSize(width_, height_);
    picture_ = LetterboxPicture(width_, height_);
    input_.SetScreen(in, pw, ph, width_, height_, picture_);
    if (input_.PointerHidden() != pointerHidden_) {
        pointerHidden_ = input_.PointerHidden();
        SDL_ShowCursor(pointerHidden_ ? SDL_DISABLE : SDL_ENABLE);
    }
    if (in.quitRequested) world_.RequestQuit();
}

void DesktopLoop::Draw() {
    const FrameTime& t = world_.Time();
    window_->SetVSync(t.vSync);
    if (warming_) warming_ = renderer_->WarmUp(picture_, kWarmStatesPerFrame);
    renderer_->Render(world_, picture_, width_, height_);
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
    if (hooks_.beforeStep) hooks_.beforeStep(world_);
    world_.Step();
    ++frames_;
    const bool hooked = !hooks_.afterStep || hooks_.afterStep(world_);
    // The picture shown stays up through two kinds of frame: while a scene's load is still advancing
    // (a step a frame, the loading screen standing: a draw would repeat it at the load's expense, 8 ms
    // a frame on two cores of a software rasteriser), and the frame whose step ended by replacing the
    // scene (its objects have not started, so the new scene's screens are not up yet: a draw would
    // flash the bare scene for a frame, and pay its first draw twice). A frame that must be saved is
    // drawn.
    const bool screenshotDue = !options_.screenshotPath.empty() && !screenshotDone_ &&
                               world_.Time().unscaledTime >= options_.screenshotAfterSeconds;
    const bool standing = world_.SceneLoadAdvancing() || world_.SceneReplacedInLastStep();
    const bool keyShot = world_.Input().KeyPressed(Key::F12);
    const bool drawn = drawnFrames_ == 0 || !standing || screenshotDue || keyShot;
    if (drawn) {
        Draw();
        ++drawnFrames_;
    }
    lastDrawn_ = drawn;

    bool keepGoing = hooked && !world_.QuitRequested();
    if (keyShot)
        SaveScreenshot(options_.screenshotFolder + "/skybeat-" + std::to_string(world_.Time().frameCount) +
                       ".png");
    if (screenshotDue) {
        screenshotDone_ = true;
        exitCode_ = SaveScreenshot(options_.screenshotPath) ? 0 : 1;
        keepGoing = false;
    }
    if (drawn) window_->Swap();
    if (hooks_.afterSwap) hooks_.afterSwap(world_);
    return keepGoing;
}

int DesktopLoop::Run(int64_t maxFrames) {
    IClock& clock = world_.Clock();
    bool advancedBefore = false;
    while (!ended_ && (maxFrames < 0 || frames_ < maxFrames)) {
        const FrameTime& t = world_.Time();
        const bool paced = t.vSync && window_->VSyncActive();
        // A scene's asynchronous load advances a step a frame and its holder sees it done a frame
        // later: those frames (the loading screen's) run back to back rather than on the frame grid,
        // so the load takes the frames' work and not the cap's periods. So does the frame after one
        // that showed nothing new (see Frame).
        const bool advancing = world_.SceneLoadAdvancing();
        const bool uncapped = advancing || advancedBefore || !lastDrawn_;
        advancedBefore = advancing;
        int fps = t.targetFrameRate > 0 ? t.targetFrameRate : (paced ? -1 : kFallbackFrameRate);
        if (uncapped) fps = 0;
        const double now = clock.Now();
        double wait = limiter_.WaitBeforeFrame(now, fps, t.targetFrameRate > 0 ? false : paced);
        // While a loaded scene is held for its holder's delay, the frame starts when a delayed call
        // is due rather than on the grid, so the scene comes in when its wait ends, not up to a frame
        // later.
        if (wait > 0 && world_.SceneLoadHeld())
            wait = std::clamp(world_.NextTimerClockTime() - now, 0.0, wait);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (!Frame()) break;
    }
    return exitCode_;
}

}  // namespace sb
