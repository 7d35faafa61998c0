// The desktop run: owns the window (with its GL context), the GL renderer and the input translation,
// and drives a world made with a RealClock. Each frame: wait for the frame cap, turn SDL events into
// World::Input(), step the world, draw it, swap. The game's 9:16 picture is letterboxed in a window of
// any other shape (black bars, positions mapped into the picture). F11 and Alt+Enter toggle full
// screen, F12 saves a screenshot; `screenshotPath` saves one after the asked seconds and ends the run.
// Focus lost or the window minimised or hidden is reported to the world's AppPresence (and back). The
// size the player left the window at is remembered in `windowSizeFile` when the loop ends. The world's
// audio (an SdlAudioDevice inside its AudioService) is installed by the program like every other
// engine service. A driver that plays through the loop (the autoplay bot, a timing benchmark) hooks in
// with SetFrameHooks. The program may step the world before the window opens (Prepare, StepBeforeOpen,
// Open): the game's start then runs while the window and its GL context are made.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/desktop/DesktopInput.h"
#include "backends/desktop/DesktopOptions.h"
#include "backends/desktop/FrameLimiter.h"
#include "backends/desktop/PortraitLayout.h"
#include "backends/desktop/WindowSizeFile.h"

union SDL_Event;

namespace sb {

class DesktopWindow;
class GlRenderer;
class World;

// Called by the loop in every frame, each optional.
struct DesktopFrameHooks {
    // After the frame's events are in World::Input() and before the step: touches written here are the
    // frame's (the window's own mouse and fingers are replaced).
    std::function<void(World&)> beforeStep;
    // Right after the step, before the draw: the moment the frame's logic is done. False ends the run
    // once the frame is drawn.
    std::function<bool(World&)> afterStep;
    // After the swap.
    std::function<void(World&)> afterSwap;
};

class DesktopLoop {
public:
    // nullptr, with the reason in `error`, when no window or GL 3.3 context can be had.
    static std::unique_ptr<DesktopLoop> Create(World& world, const DesktopOptions& options,
                                               std::string& error);
    // The loop without its window yet: StepBeforeOpen may run, then Open must succeed before Run.
    static std::unique_ptr<DesktopLoop> Prepare(World& world, const DesktopOptions& options);
    // Steps the world with the frame hooks but no window (no events, nothing drawn; the screen is the
    // asked window size, 720 x 1280 without one, until the first frame) until `ready` answers true
    // after a step or `seconds` of wall time passed, pausing a millisecond between steps so worker
    // threads can answer. False when a hook or the world ended the run. These steps are not counted in
    // Frames() nor against Run's `maxFrames`.
    bool StepBeforeOpen(const std::function<bool(World&)>& ready, double seconds);
    // Opens the window, its GL context and the renderer; false with the reason in `error`.
    bool Open(std::string& error);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    // Runs until the window closes, the world asks to quit, `maxFrames` ran (-1: no limit) or the asked
    // screenshot was taken. Returns the process exit code: 0, or 1 when the screenshot failed.
    int Run(int64_t maxFrames = -1);
    // One frame without waiting for the cap: events, step, draw, swap. False once the run should end.
    // The picture shown stays up (no draw, no swap) while a scene's load advances and in the frame
    // whose step ended by replacing the scene (its objects not yet started), unless a screenshot is due.
    bool Frame();

    void SetFrameHooks(DesktopFrameHooks hooks) { hooks_ = std::move(hooks); }
    // True once the asked screenshot was taken (the loop then ends).
    bool ScreenshotTaken() const { return screenshotDone_; }

    // Saves the frame just drawn; logs the outcome.
    bool SaveScreenshot(const std::string& path);

    DesktopWindow& Window() { return *window_; }
    GlRenderer& Renderer() { return *renderer_; }
    int64_t Frames() const { return frames_; }
    // Frames drawn and swapped: all but those that would show nothing new (see Frame).
    int64_t DrawnFrames() const { return drawnFrames_; }
    // The game's picture in the drawable, as of the last frame (pixels from its bottom-left).
    const PixelBox& Picture() const { return picture_; }
    // Writes the window size to `windowSizeFile` when the player changed it (the destructor does too).
    void RememberWindowSize();

private:
    DesktopLoop(World& world, const DesktopOptions& options);
    void PollInput();
    // Window events the loop itself answers: full screen, presence, the remembered size.
    void HandleWindowKeys(const SDL_Event& e);
    void Draw();

    World& world_;
    DesktopOptions options_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    DesktopInput input_;
    FrameLimiter limiter_;
    int64_t frames_ = 0;
    int64_t drawnFrames_ = 0;  // frames drawn and swapped (a scene load's advancing frames are not)
    bool lastDrawn_ = true;    // the last frame was drawn
    bool warming_ = true;      // the scene pass's warm-up still has states to draw (GlScenePass::WarmUp)
    int width_ = 0, height_ = 0;
    PixelBox picture_;
    WindowSize openedAt_;
    bool focused_ = true, shown_ = true;
    bool pointerHidden_ = false;
    bool screenshotDone_ = false;
    bool ended_ = false;  // a hook or the world ended the run before the window opened
    int exitCode_ = 0;
    std::vector<uint8_t> pixels_;
    DesktopFrameHooks hooks_;
};

}  // namespace sb
