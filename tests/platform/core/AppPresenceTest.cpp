#include "platform/core/AppPresence.h"

#include <gtest/gtest.h>

#include <vector>

namespace sb {
namespace {

// A backend may report the same state many times (every frame, or on each of several events); the game
// must hear each change once.
TEST(AppPresence, OneServicePerWorldAndOneNoticePerChange) {
    World world;
    AppPresence& presence = AppPresence::Of(world);
    EXPECT_EQ(&AppPresence::Of(world), &presence);
    EXPECT_TRUE(presence.Present());
    std::vector<bool> heard;
    presence.OnChanged.Add([&](bool visible) { heard.push_back(visible); });
    for (bool visible : {true, false, false, true, true, false})
        presence.SetPresent(visible);
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(presence.Present());
}

}  // namespace
}  // namespace sb
