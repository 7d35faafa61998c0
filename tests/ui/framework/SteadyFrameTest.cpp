// Screens at rest cost no allocation: once a dialog and the loading screen have finished their shows,
// frames (animators resting in "Shown", the spinner's endless tween, layout and input routing) allocate
// nothing.
#include <gtest/gtest.h>

#include "ScreenTestScene.h"
#include "support/AllocationCounter.h"

// GCC's -Wmismatched-new-delete cannot see that the replaced new and delete pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
SB_DEFINE_ALLOCATION_HOOKS()
#pragma GCC diagnostic pop

namespace sb::test {
namespace {

TEST(SteadyScreens, RestingScreensAllocateNothing) {
    ScreenTestScene t;
    t.Show("Loading");
    t.Show("Dialog");
    t.Settle();
    t.world.StepFrames(60);  // warm-up: scratch lists reach their size
    AllocationCounter counter;
    t.world.StepFrames(120);
    EXPECT_EQ(counter.Allocations(), 0u);
}

}  // namespace
}  // namespace sb::test
