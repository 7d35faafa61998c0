// Frame systems: a system that adds other systems while it runs (a service installed lazily from inside
// a callback) keeps running safely; systems added during a phase start with the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace sb {
namespace {

TEST(WorldSystems, AddingSystemsFromInsideASystemIsSafe) {
    struct State {
        std::vector<std::string> calls;
        bool added = false;
    } state;
    World world;
    // A small capture (one pointer) is stored inside the system entry itself, so it would move if the
    // entry did.
    world.AddSystem(FramePhase::Late, [s = &state](World& w, float) {
        if (!s->added) {
            s->added = true;
            // Enough new systems to make the system list grow while this one is running.
            for (int i = 0; i < 64; ++i)
                w.AddSystem(FramePhase::Late, [s](World&, float) { s->calls.push_back("new"); });
        }
        s->calls.push_back("first");  // reads this system's own capture after the list grew
    });
    auto& calls = state.calls;
    world.StepFrames(1);
    EXPECT_EQ((std::vector<std::string>{"first"}), calls);
    world.StepFrames(1);
    EXPECT_EQ(66u, calls.size());
}

}  // namespace
}  // namespace sb
