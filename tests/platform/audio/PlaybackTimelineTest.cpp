// Where a block-rendering device places the listener: a young stream, the time between two blocks, a
// late block, and a stream that went away.
#include "platform/audio/PlaybackTimeline.h"

#include <gtest/gtest.h>

#include "support/TimeUnits.h"

namespace sb {
namespace {

constexpr int kTimelineRate = 48000;
constexpr int kBlock = 480;  // 10 ms

TEST(PlaybackTimeline, PlacesTheListenerBetweenBlocks) {
    PlaybackTimeline timeline(kTimelineRate, kBlock, 2 * kBlock);
    timeline.Started(1000, 0);
    EXPECT_NEAR(timeline.LeadSeconds(1000, 0.004), -4 * kMs, 1e-9)
        << "nothing rendered yet: the listener moves on";
    timeline.Pulled(1000 + kBlock, 0);
    EXPECT_NEAR(timeline.LeadSeconds(1000 + kBlock, 0), 10 * kMs, 1e-9) << "a young stream holds what it got";
    timeline.Pulled(1000 + 2 * kBlock, 0);
    timeline.Pulled(1000 + 3 * kBlock, 0.010);

    struct Case {
        double now;
        double leadMs;
    };
    // After a block two are queued (20 ms); the lead shrinks with the time since, by at most one block:
    // a block that comes late means the speaker stood, not that the sound ran on.
    for (const Case c : {Case{0.010, 20}, Case{0.015, 15}, Case{0.0199, 10.1}, Case{0.030, 10}}) {
        EXPECT_NEAR(timeline.LeadSeconds(1000 + 3 * kBlock, c.now), c.leadMs * kMs, 1e-9) << c.now;
    }
}

TEST(PlaybackTimeline, AfterTheStreamIsGoneTheListenerGoesOnAndTheMixerCatchesUp) {
    PlaybackTimeline timeline(kTimelineRate, kBlock, 2 * kBlock);
    timeline.Started(0, 0);
    timeline.Pulled(kBlock, 0);
    timeline.Pulled(2 * kBlock, 0);
    timeline.Lost(0.005);  // 15 ms rendered and not heard
    EXPECT_FALSE(timeline.Streaming());
    EXPECT_NEAR(timeline.LeadSeconds(2 * kBlock, 0.005), 15 * kMs, 1e-9);
    EXPECT_EQ(timeline.CatchUpSeconds(2 * kBlock, 0.015), 0) << "what was rendered ahead plays out first";
    EXPECT_NEAR(timeline.CatchUpSeconds(2 * kBlock, 0.050), 30 * kMs, 1e-9);
    EXPECT_NEAR(timeline.LeadSeconds(2 * kBlock + kTimelineRate * 30 / 1000, 0.050), 0, 1e-9);
}

}  // namespace
}  // namespace sb
