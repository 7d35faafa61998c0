// The game window and its OpenGL 3.3 core context (SDL2 video + libepoxy): created portrait and
// resizable at the asked size, else at a remembered one that still fits, else at the largest 9:16 size
// the display's usable area holds (title bar included once the window manager tells it), centred
// there; full screen on request or toggled; high-density aware (the drawable is in pixels). Vertical
// sync is set from the game's wish, buffers are swapped once per frame. Owns the SDL video subsystem
// for as long as it lives.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "backends/desktop/DesktopOptions.h"
#include "backends/desktop/PortraitLayout.h"
#include "backends/desktop/WindowSizeFile.h"

struct SDL_Window;

namespace sb {

class DesktopWindow {
public:
    // nullptr, with the reason in `error`, when there is no display or no OpenGL 3.3 core context.
    // `remembered` is used when the options ask for no size and it fits the display.
    static std::unique_ptr<DesktopWindow> Create(const DesktopOptions& options, std::string& error,
                                                 std::optional<WindowSize> remembered = std::nullopt);
    // The usable area of the display the window opens on (SDL display coordinates, points); needs SDL's
    // video to be up (a window exists), else 720 x 1280.
    static PixelBox UsableArea(int display = 0);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Size in window points, and of the drawable in pixels (larger on high-density screens).
    void PointSize(int& width, int& height) const;
    void PixelSize(int& width, int& height) const;
    // Applied only when it changes (the game may ask every frame).
    void SetVSync(bool on);
    // Whether the swap waits for the display (false when vertical sync was asked but refused).
    bool VSyncActive() const { return vSyncActive_; }
    void Swap();

    bool Fullscreen() const;
    // Between a window and the whole screen (the desktop's own mode: no mode switch).
    void ToggleFullscreen();
    // The size of the window last seen while it was neither full screen nor maximised.
    WindowSize WindowedSize() const { return windowed_; }
    // Called when the window's size changed (SDL_WINDOWEVENT_SIZE_CHANGED).
    void NoteResized();
    SDL_Window* Handle() const { return window_; }
    std::string GlDescription() const;  // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe"

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int vSync_ = -1;           // -1: not set yet
    bool vSyncActive_ = false;
    WindowSize windowed_;
};

}  // namespace sb
