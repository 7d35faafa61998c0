// The desktop loop's hooks for a driver that plays through it (the autoplay bot, the timing
// benchmark): touches written before the step are the ones the frame sees, not the window's own mouse;
// a hook that says stop ends the run once that frame is drawn; every frame is reported after its swap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/desktop/DesktopLoop.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace sb {
namespace {

TEST(DesktopFrameHooksTest, TheDriversTouchesReachTheStepAndItsStopEndsTheRun) {
    World world;
    DesktopOptions options;
    options.hiddenWindow = true;
    options.windowWidth = 90;
    options.windowHeight = 160;
    options.title = "Skybeat hooks test";
    std::string error;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Create(world, options, error);
    ASSERT_TRUE(loop) << error;

    int touchesSeen = 0, steps = 0, swaps = 0;
    world.AddSystem(FramePhase::Early, [&](World& w, float) {
        const InputState& in = w.Input();
        if (in.touchCount == 1 && in.touches[0].position.x == 33 && in.touches[0].position.y == 44)
            ++touchesSeen;
    });
    DesktopFrameHooks hooks;
    hooks.beforeStep = [](World& w) {
        InputState& in = w.Input();
        in.touchCount = 1;
        in.touches[0].fingerId = 0;
        in.touches[0].phase = TouchPhase::Moved;
        in.touches[0].position = {33, 44};
    };
    hooks.afterStep = [&](World&) { return ++steps < 3; };
    hooks.afterSwap = [&](World&) { ++swaps; };
    loop->SetFrameHooks(std::move(hooks));

    EXPECT_EQ(loop->Run(), 0);
    EXPECT_EQ(loop->Frames(), 3) << "the frame that said stop is the last";
    EXPECT_EQ(touchesSeen, 3) << "the driver's touch, not the window's (absent) mouse";
    EXPECT_EQ(swaps, 3) << "that frame was still drawn and swapped";
}

}  // namespace
}  // namespace sb
