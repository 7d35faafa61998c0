// The desktop loop's hooks for a driver that plays through it (the autoplay bot, the timing
// benchmark): touches written before the step are the ones the frame sees, not the window's own mouse;
// a hook that says stop ends the run once that frame is drawn; every frame is reported after its swap.
// The program's start may step the world before the window opens: those steps run the same hooks,
// end when the start is ready (or a hook stops the run), and draw nothing.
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

TEST(DesktopFrameHooksTest, StepsBeforeTheWindowOpensRunTheHooksUntilTheStartIsReady) {
    struct Case {
        const char* what;
        int readyAfter;  // the step after which `ready` answers true
        int stopAfter;   // the step whose afterStep says stop (0: none)
        bool going;
        int stepsBefore;
    };
    const Case cases[] = {
        {"ready after the second step", 2, 0, true, 2},
        {"ready at once", 1, 0, true, 1},
        {"a hook stops the run first", 5, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        DesktopOptions options;
        options.hiddenWindow = true;
        options.windowWidth = 90;
        options.windowHeight = 160;
        options.title = "Skybeat hooks test";
        std::unique_ptr<DesktopLoop> loop = DesktopLoop::Prepare(world, options);
        int before = 0, steps = 0, swaps = 0;
        int screenWidth = 0;
        DesktopFrameHooks hooks;
        hooks.beforeStep = [&](World& w) {
            ++before;
            screenWidth = w.Input().screenWidth;
        };
        hooks.afterStep = [&](World&) { return ++steps != c.stopAfter; };
        hooks.afterSwap = [&](World&) { ++swaps; };
        loop->SetFrameHooks(std::move(hooks));

        const bool going = loop->StepBeforeOpen([&](World&) { return steps >= c.readyAfter; }, 5.0);
        EXPECT_EQ(going, c.going);
        EXPECT_EQ(steps, c.stepsBefore);
        EXPECT_EQ(before, c.stepsBefore) << "every step ran the driver's hook first";
        EXPECT_EQ(swaps, 0) << "nothing is drawn before the window";
        EXPECT_EQ(screenWidth, 90) << "the screen is the asked window's";
        EXPECT_EQ(world.Time().frameCount, c.stepsBefore);

        std::string error;
        ASSERT_TRUE(loop->Open(error)) << error;
        EXPECT_EQ(loop->Run(2), 0);
        EXPECT_EQ(swaps, going ? 2 : 0) << "a run stopped before the window draws no frame";
    }
}

}  // namespace
}  // namespace sb
