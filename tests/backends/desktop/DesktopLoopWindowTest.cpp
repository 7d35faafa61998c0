// The desktop loop's window as a player meets it, on a real window under Xvfb: the size it opens at
// (fitted to the display, remembered, or asked for), the letterboxed picture of a window resized to
// landscape (between bars of the scene's sky, dimmed), full screen on F11 / Alt+Enter, and the presence
// reported when focus goes and comes back; the frames that would show nothing new are not drawn.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "backends/desktop/DesktopLoop.h"
#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlScenePass.h"
#include "platform/core/AppPresence.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::path(SKYBEAT_TEST_TMP) / "desktop-loop-window" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::unique_ptr<DesktopLoop> Open(World& world, DesktopOptions options) {
    options.hiddenWindow = true;
    options.title = "Skybeat window test";
    std::string error;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Create(world, options, error);
    EXPECT_TRUE(loop) << error;
    return loop;
}

WindowSize PointSize(DesktopLoop& loop) {
    WindowSize s;
    loop.Window().PointSize(s.width, s.height);
    return s;
}

// Lets the X server's answers to a resize arrive, then runs one frame.
void Settle(DesktopLoop& loop) {
    SDL_Delay(50);
    loop.Frame();
}

TEST(DesktopLoopWindowTest, TheWindowOpensFittedRememberedOrAsAsked) {
    World world;
    const fs::path dir = Scratch("size");
    const fs::path file = dir / WindowSizeFile::kFileName;
    DesktopOptions options;
    options.windowSizeFile = file.string();

    PixelBox fitted;
    {
        SCOPED_TRACE("nothing remembered: the largest 9:16 size the display holds");
        auto loop = Open(world, options);
        ASSERT_TRUE(loop);
        const PixelBox usable = DesktopWindow::UsableArea();  // while SDL's video is up
        fitted = FitPortraitWindow(usable);
        EXPECT_EQ(PointSize(*loop), (WindowSize{fitted.width, fitted.height}));
        EXPECT_LE(fitted.height, usable.height);
        loop.reset();
        EXPECT_FALSE(fs::exists(file)) << "an untouched window size is not written";
    }
    // Half the display's fitted size, so any display holds it.
    const WindowSize resized{fitted.width / 2, fitted.height / 2};
    {
        SCOPED_TRACE("the player's resize is remembered for the next run");
        auto loop = Open(world, options);
        ASSERT_TRUE(loop);
        SDL_SetWindowSize(loop->Window().Handle(), resized.width, resized.height);
        Settle(*loop);
        EXPECT_EQ(loop->Window().WindowedSize(), resized);
    }
    EXPECT_EQ(WindowSizeFile::Load(file), resized);
    {
        auto loop = Open(world, options);
        ASSERT_TRUE(loop);
        EXPECT_EQ(PointSize(*loop), resized);
    }
    {
        SCOPED_TRACE("--window wins over the remembered size");
        DesktopOptions asked = options;
        asked.windowWidth = 360;
        asked.windowHeight = 640;
        auto loop = Open(world, asked);
        ASSERT_TRUE(loop);
        EXPECT_EQ(PointSize(*loop), (WindowSize{360, 640}));
    }
    {
        SCOPED_TRACE("a damaged file: the fitted size, and one line");
        std::ofstream(file, std::ios::trunc) << "{\"width\": 450";
        LogCapture log;
        auto loop = Open(world, options);
        ASSERT_TRUE(loop);
        EXPECT_EQ(PointSize(*loop), (WindowSize{fitted.width, fitted.height}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "remembered size"));
    }
}

// With no display to reach, SDL would pick a driver that draws nowhere and the game would run unseen on
// an invented 1024 x 768 screen; the window says there is no display instead.
TEST(DesktopLoopWindowTest, NoReachableDisplayIsAnErrorNotAnInvisibleWindow) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display: ctest runs this program under xvfb-run";
    const std::string kept = display;
    ASSERT_EQ(setenv("DISPLAY", ":4093", 1), 0);  // no server there
    DesktopOptions options;
    options.hiddenWindow = true;
    options.windowWidth = 180;
    options.windowHeight = 320;
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Create(options, error);
    setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

// The bars are the scene's sky, dimmed (its gradient runs over the window's height as over the
// picture's), or black when the scene has no sky.
TEST(DesktopLoopWindowTest, ALandscapeWindowShowsThe916PictureCentredBetweenBars) {
    struct Case {
        const char* name;
        bool sky;
    };
    for (const Case c : {Case{"no sky: black bars", false}, Case{"a sky: its colours dimmed", true}}) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<VirtualClock>();
        VirtualClock& clock = *owned;
        World world(std::move(owned));
        GameObject& cam = world.CreateObject("camera");
        Camera& camera = cam.Add<Camera>();
        camera.SetClearMode(CameraClear::SolidColor);
        camera.SetBackgroundColor(Color(1, 0, 0));
        // Blue at the top, green at the bottom.
        if (c.sky)
            RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 1, 0)));

        const fs::path shot = Scratch(c.sky ? "letterbox-sky" : "letterbox") / "frame.png";
        DesktopOptions options;
        options.windowWidth = 360;
        options.windowHeight = 640;
        options.screenshotPath = shot.string();
        options.screenshotAfterSeconds = 0.05;
        auto loop = Open(world, options);
        ASSERT_TRUE(loop);
        SDL_SetWindowSize(loop->Window().Handle(), 640, 360);
        // The driver's buffers follow the window's new size from the frame after the resize on.
        Settle(*loop);
        clock.Advance(0.1);
        loop->Frame();

        EXPECT_EQ(loop->Picture(), (PixelBox{218, 0, 203, 360}));
        EXPECT_EQ(world.Input().screenWidth, 203) << "the game's screen is the picture";
        EXPECT_EQ(world.Input().screenHeight, 360);
        int w = 0, h = 0, n = 0;
        stbi_uc* rgba = stbi_load(shot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(rgba, nullptr) << "the frame was saved";
        std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> owner(rgba, &stbi_image_free);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 360);
        auto pixel = [&](int x, int y) { return rgba + (size_t(y) * size_t(w) + size_t(x)) * 4; };
        auto red = [&](int x, int y) {
            const stbi_uc* p = pixel(x, y);
            return p[0] > 200 && p[1] < 40 && p[2] < 40;
        };
        // The bar's colour at row y (0 at the top): black, or the sky there times GlScenePass::kWindowBarDim.
        auto bar = [&](int x, int y) {
            const stbi_uc* p = pixel(x, y);
            const float up = c.sky ? 1.0f - (float(y) + 0.5f) / 360.0f : 0;  // 1 at the top
            const float dim = c.sky ? GlScenePass::kWindowBarDim * 255 : 0;
            const float want[3] = {0, dim * (1 - up), dim * up};
            for (int k = 0; k < 3; ++k)
                if (std::abs(float(p[k]) - want[k]) > 6) return false;
            return true;
        };
        for (int y : {0, 180, 359}) {
            SCOPED_TRACE("row " + std::to_string(y));
            EXPECT_TRUE(bar(0, y));
            EXPECT_TRUE(bar(217, y));
            EXPECT_TRUE(red(218, y));
            EXPECT_TRUE(red(320, y));
            EXPECT_TRUE(red(420, y));
            EXPECT_TRUE(bar(421, y));
            EXPECT_TRUE(bar(639, y));
        }
    }
}

// A scene's load: the frames in which it advances show the picture already up (the loading screen),
// and so does the frame that lets the new scene in, whose objects start only in the next frame; every
// other frame is drawn.
TEST(DesktopLoopWindowTest, FramesThatWouldShowNothingNewAreNotDrawn) {
    auto owned = std::make_unique<VirtualClock>();
    VirtualClock& clock = *owned;
    World world(std::move(owned));
    for (int i = 0; i < 2; ++i)
        world.RegisterScene({i, "scene" + std::to_string(i), [](World& w) {
                                 Camera& camera = w.CreateObject("camera").Add<Camera>();
                                 camera.SetClearMode(CameraClear::SolidColor);
                             }});
    world.LoadScene(0);
    DesktopOptions options;
    options.windowWidth = 90;
    options.windowHeight = 160;
    auto loop = Open(world, options);
    ASSERT_TRUE(loop);
    world.SetSceneLoadFrames(3);
    std::vector<bool> drawn;
    auto frame = [&] {
        const int64_t before = loop->DrawnFrames();
        clock.Advance(1.0 / 60);
        loop->Frame();
        drawn.push_back(loop->DrawnFrames() > before);
    };
    frame();  // scene 0 comes in: the first frame is always drawn
    frame();
    auto op = world.LoadSceneAsync(1);
    op->SetAllowActivation(false);
    for (int i = 0; i < 4; ++i)
        frame();  // advancing over three frames, then held
    op->SetAllowActivation(true);
    frame();  // scene 1 replaces scene 0 at the step's end
    frame();  // scene 1's objects start: its first picture
    EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, false, true, true, false, true}));
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST(DesktopLoopWindowTest, FocusLossAndMinimisingAreReportedAsTheGameLeft) {
    World world;
    DesktopOptions options;
    options.windowWidth = 180;
    options.windowHeight = 320;
    auto loop = Open(world, options);
    ASSERT_TRUE(loop);
    loop->Frame();
    AppPresence& presence = AppPresence::Of(world);
    std::vector<bool> changes;
    presence.OnChanged.Add([&](bool present) { changes.push_back(present); });

    struct Step {
        const char* what;
        std::vector<Uint8> events;
        bool present;
    };
    const Step steps[] = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, false},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"minimised (focus goes too)", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, false},
        {"restored but not yet focused", {SDL_WINDOWEVENT_RESTORED}, false},
        {"focused again", {SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, false},
        {"shown", {SDL_WINDOWEVENT_SHOWN}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (Uint8 e : s.events) {
            SDL_Event event = WindowEvent(e);
            SDL_PushEvent(&event);
        }
        loop->Frame();
        EXPECT_EQ(presence.Present(), s.present);
    }
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true, false, true}))
        << "one report per change, none for a restore without focus";
}

TEST(DesktopLoopWindowTest, F11AndAltEnterToggleFullScreen) {
    World world;
    DesktopOptions options;
    options.windowWidth = 180;
    options.windowHeight = 320;
    auto loop = Open(world, options);
    ASSERT_TRUE(loop);
    struct Step {
        const char* what;
        SDL_Event key;
        bool fullscreen;
    };
    const Step steps[] = {
        {"F11", Key(SDLK_F11), true},
        {"Enter alone does nothing", Key(SDLK_RETURN), true},
        {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), false},
        {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), true},
        {"F11 again", Key(SDLK_F11), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SDL_Event e = s.key;
        SDL_PushEvent(&e);
        loop->Frame();
        EXPECT_EQ(loop->Window().Fullscreen(), s.fullscreen);
    }
}

}  // namespace
}  // namespace sb
