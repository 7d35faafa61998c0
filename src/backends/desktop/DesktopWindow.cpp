#include "backends/desktop/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define SB_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SB_LEAK_CHECKED 1
#endif
#endif
#if defined(SB_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>
#endif

namespace sb {
namespace {

// Leak checking scans the data of the libraries still loaded at exit. The GL driver unloads itself
// when its display closes, and what its globals pointed to would then be reported as leaked; in
// sanitizer builds every library loaded once the context exists stays loaded instead.
void KeepDriverLoaded() {
#if defined(SB_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// SDL's video drivers that show nothing on any screen.
bool IsInvisibleDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
           SDL_strcasecmp(driver, "evdev") == 0;
}

// Where the window goes when no size is asked for: remembered or fitted, centred in the usable area.
PixelBox ChooseWindow(const PixelBox& usable, const std::optional<WindowSize>& remembered) {
    if (remembered && WindowSizeFits(remembered->width, remembered->height, usable))
        return CentreIn(remembered->width, remembered->height, usable);
    return FitPortraitWindow(usable);
}

}  // namespace

PixelBox DesktopWindow::UsableArea(int display) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return {r.x, r.y, r.w, r.h};
    if (SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return {r.x, r.y, r.w, r.h};
    return {0, 0, 720, 1280};
}

std::unique_ptr<DesktopWindow> DesktopWindow::Create(const DesktopOptions& options, std::string& error,
                                                     std::optional<WindowSize> remembered) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    // When no display answers (none set, or an X server that is restarting), SDL falls back to a
    // driver that draws nowhere: the game would run unseen on an invented 1024 x 768 screen. That is
    // only wanted when asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && IsInvisibleDriver(driver)) {
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!asked || SDL_strcasecmp(asked, driver) != 0) {
            error = std::string("no display could be opened (SDL fell back to its \"") + driver +
                    "\" video driver)";
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
    const bool chosen = options.windowWidth <= 0 || options.windowHeight <= 0;
    const PixelBox usable = UsableArea();
    PixelBox box{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), options.windowWidth,
                 options.windowHeight};
    if (chosen) box = ChooseWindow(usable, remembered);
    w->window_ = SDL_CreateWindow(options.title.c_str(), box.x, box.y, box.width, box.height, flags);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The usable area includes the title bar the window manager adds; once its size is known, a
    // fitted window that would run past the area shrinks to leave room for it.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (chosen && !options.fullscreen &&
        SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0 &&
        (box.height + top + bottom > usable.height || box.width + left + right > usable.width)) {
        const PixelBox inner{usable.x + left, usable.y + top, usable.width - left - right,
                             usable.height - top - bottom};
        box = ChooseWindow(inner, remembered);
        SDL_SetWindowSize(w->window_, box.width, box.height);
        SDL_SetWindowPosition(w->window_, box.x, box.y);
    }
    w->windowed_ = {box.width, box.height};
    if (!chosen) SDL_GetWindowSize(w->window_, &w->windowed_.width, &w->windowed_.height);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    KeepDriverLoaded();
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::PointSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void DesktopWindow::PixelSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void DesktopWindow::SetVSync(bool on) {
    const int want = on ? 1 : 0;
    if (want == vSync_) return;
    vSync_ = want;
    const bool ok = SDL_GL_SetSwapInterval(want) == 0;
    vSyncActive_ = on && ok;
    if (on && !ok) Log::Info(std::string("window: vertical sync is not available (") + SDL_GetError() + ")");
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool DesktopWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::ToggleFullscreen() {
    const bool on = !Fullscreen();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("window: could not ") + (on ? "go full screen" : "leave full screen") +
                     " (" + SDL_GetError() + ")");
}

void DesktopWindow::NoteResized() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

std::string DesktopWindow::GlDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace sb
