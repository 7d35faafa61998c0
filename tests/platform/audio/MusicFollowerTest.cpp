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

// A stream on its own thread renders between the game's Play and the next reading: the run starts
// from where the music was put plus the frame in which it was put (the scroll took it), not from the
// cursor that ran on; a voice followed long after its start is taken at the reading.
TEST(MusicFollower, AStartStandsWhereTheMusicWasPutNotWhereTheStreamRanTo) {
    struct Case {
        const char* what;
        double placed, position, lead;
        bool frameBefore;  // a frame of music not yet playing ran before (the put's frame)
        double expected;   // the run's place after the first frame
        double deltaMs;    // the run's time of that frame
    };
    const Case cases[] = {
        {"4 ms rendered, 20 ms unheard: the put", 5.0, 5.004, 0.020, false, 5.0, 0},
        {"the put's frame counts", 5.0, 5.004, 0.020, true, 5.0 + kFrame, 0},
        {"long since the put: the reading", 5.0, 5.200, 0.020, false, 5.200, 0},
        {"no put known: the reading", -1, 5.004, 0.020, false, 5.004, 0},
        {"sound already heard past the put: steps to it", 5.0, 5.004, -0.003, false, 5.007, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MusicFollower f;
        MusicReading r;
        if (c.frameBefore) f.Step(kFrame, r);
        r.playing = true;
        r.voice = 1;
        r.placed = c.placed;
        r.position = c.position;
        r.leadSeconds = c.lead;
        r.blockSeconds = 512.0 / 48000;
        const double delta = f.Step(kFrame, r);
        EXPECT_NEAR(f.Position(), c.expected, 1e-9);
        EXPECT_NEAR(delta / kMs, c.deltaMs, 1e-6);
    }
}

}  // namespace
}  // namespace sb
