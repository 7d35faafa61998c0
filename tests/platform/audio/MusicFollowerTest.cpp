// The run's clock rules on their own: how a gap between the run and the heard music is closed.
#include "platform/audio/MusicFollower.h"

#include <gtest/gtest.h>

#include "support/TimeUnits.h"

namespace sb {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Music moving with the frames on a device that renders each frame at its end (the headless case).
struct Steady {
    MusicFollower follower;
    MusicReading reading;
    Steady() {
        reading.playing = true;
        reading.voice = 1;
        reading.position = 10;
        for (int i = 0; i < 30; ++i)
            Frame();
    }
    double Frame(double shift = 0) {
        reading.leadSeconds = -kFrame;
        reading.position += shift;
        const double delta = follower.Step(kFrame, reading);
        reading.position += kFrame;
        reading.cursor += 800;
        return delta;
    }
};

TEST(MusicFollower, ClosesGapsByTheirSize) {
    struct Case {
        const char* what;
        double shiftMs;
        double lowMs, highMs;  // the first frame's run time minus the frame's, in ms
        int hardResyncs;
    };
    const Case cases[] = {
        {"less than a sample is left alone", 0.01, 0, 0, 0},
        {"a small lead is closed in part", 10, 0.1, 9, 0},
        {"a small lag is closed in part", -10, -9, -0.1, 0},
        {"a large lead is taken at once", 40, 40, 40, 1},
        {"a large lag is waited for", -40, -kFrame / kMs, -kFrame / kMs, 1},
        {"a wrapped-around voice starts over", -800, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Steady s;
        const double before = s.follower.Position();
        const double delta = s.Frame(c.shiftMs * kMs);
        EXPECT_GE(delta, 0);
        EXPECT_GE((delta - kFrame) / kMs, c.lowMs - 1e-6);
        EXPECT_LE((delta - kFrame) / kMs, c.highMs + 1e-6);
        EXPECT_EQ(s.follower.HardResyncs(), c.hardResyncs);
        if (c.shiftMs < -500) {
            EXPECT_NEAR(s.follower.Position(), before + kFrame + c.shiftMs * kMs, 1e-9);
        }
        // In a second or so the run is with the music again, and stays there.
        for (int i = 0; i < 90; ++i)
            s.Frame();
        EXPECT_NEAR(s.follower.Gap(), 0, 0.1 * kMs);
    }
}

TEST(MusicFollower, MusicThatDoesNotPlayGivesThePlainFrameTime) {
    Steady s;
    s.reading.playing = false;
    s.reading.position = 3;
    EXPECT_EQ(s.follower.Step(kFrame, s.reading), kFrame);
    EXPECT_FALSE(s.follower.Following());
    EXPECT_EQ(s.follower.Position(), 3);
    EXPECT_EQ(s.follower.Step(-1, s.reading), 0) << "a bad frame time is no time";
}

}  // namespace
}  // namespace sb
