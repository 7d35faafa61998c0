// The game window and its OpenGL 3.3 core context (SDL2 video + libepoxy): created portrait and
// resizable at the asked size (or full screen), vertical sync set from the game's wish, buffers swapped
// once per frame. Owns the SDL video subsystem for as long as it lives.
#pragma once
#include <memory>
#include <string>

#include "backends/desktop/DesktopOptions.h"

struct SDL_Window;

namespace sb {

class DesktopWindow {
public:
    // nullptr, with the reason in `error`, when there is no display or no OpenGL 3.3 core context.
    static std::unique_ptr<DesktopWindow> Create(const DesktopOptions& options, std::string& error);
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
    std::string GlDescription() const;  // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe"

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int vSync_ = -1;           // -1: not set yet
    bool vSyncActive_ = false;
};

}  // namespace sb
