// A window and GL context shared by the rendering tests of one program (under Xvfb in CI, SDL's
// off-screen video driver when run by hand without a display), a fresh renderer per test, and pixel
// reads in the engine's bottom-left pixel coordinates.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/GlRenderer.h"
#include "platform/core/World.h"

namespace sb::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GlTest : public ::testing::Test {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    static void SetUpTestSuite() {
        // The window takes SDL's drawing-nowhere driver only when it is asked for by name.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x11 || !*x11) && (!wayland || !*wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopOptions options;
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        options.title = "Skybeat rendering test";
        std::string error;
        window_ = DesktopWindow::Create(options, error);
        if (!window_) windowError_ = error;
    }
    static void TearDownTestSuite() { window_.reset(); }

protected:
    void SetUp() override {
        ASSERT_TRUE(window_) << "no GL window: " << windowError_;
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init());
    }
    void TearDown() override { renderer_.reset(); }

    // Draws the world once and keeps the picture for Pixel().
    const DrawStats& Draw(World& world) {
        world.Input().SetScreen(kWidth, kHeight);
        renderer_->Render(world, kWidth, kHeight);
        renderer_->ReadPixels(kWidth, kHeight, pixels_);
        window_->Swap();
        return renderer_->LastFrame();
    }
    // x from the left, y from the bottom.
    Rgb Pixel(int x, int y) const {
        const size_t at = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
    }
    int CountNear(Rgb color, int tolerance, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Near(Pixel(x, y), color, tolerance) ? 1 : 0;
        return n;
    }

    static inline std::unique_ptr<DesktopWindow> window_;
    static inline std::string windowError_;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<uint8_t> pixels_;
};

}  // namespace sb::test
