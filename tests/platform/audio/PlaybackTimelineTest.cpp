// Where a block-rendering device places the listener: a young stream, hand-overs that come early and
// late the way an audio thread wakes on a loaded machine, a device off its nominal rate or changing it,
// a stream that stands still or skips ahead, and a stream that went away.
#include "platform/audio/PlaybackTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "SimulatedSoundCard.h"
#include "support/TimeUnits.h"

namespace sb {
namespace {

constexpr int kTimelineRate = 48000;
constexpr int kBlock = 512;  // the game's default buffer: 10.67 ms

// A stream on a test clock: a speaker that plays at `rate` x the nominal sample rate (changing to
// `rateLater` at `changeAt`), two blocks queued, and a pull each time a block has played, late by a
// loaded machine's wake-up (`jitter`) or on time; it can stand still (the thread stops and the speaker runs
// dry) or skip ahead (the driver drops a stretch). Frames of 1/60 s read the timeline between pulls, as the
// run's clock does.
class Stream {
public:
    struct Shape {
        double rate = 1;
        double rateLater = 1;
        double changeAt = 1e9;
        bool jitter = false;
        double standAt = 1e9, standSeconds = 0;
        double skipAt = 1e9, skipSeconds = 0;
    };

    explicit Stream(const Shape& shape)
        : shape_(shape), wakeups_(true), timeline_(kTimelineRate, kBlock, 2 * kBlock) {
        timeline_.Started(0, 0);
        Pull(0);
        Pull(0);
    }

    // Runs the pulls due up to `now`.
    void RunUntil(double now) {
        while (true) {
            const double due = DueTime();
            if (due > now) break;
            Pull(due);
        }
    }

    PlaybackTimeline& timeline() { return timeline_; }
    int64_t Cursor() const { return cursor_; }
    // The mixer frame the listener hears at `now`, by the timeline and in truth.
    double Heard(double now) const {
        return static_cast<double>(cursor_) - timeline_.LeadSeconds(cursor_, now) * kTimelineRate;
    }
    double Truth(double now) const { return SpeakerFrames(now); }

private:
    // The speaker's frames by `now`: it plays at its rate, stands while the stream stands (it ran dry),
    // and a skip moves it on at once.
    double SpeakerFrames(double now) const {
        const double played = std::min(now, shape_.changeAt) * shape_.rate +
                              std::max(0.0, now - shape_.changeAt) * shape_.rateLater;
        const double standEnd = shape_.standAt + shape_.standSeconds;
        const double stood = std::clamp(now, shape_.standAt, standEnd) - shape_.standAt;
        const double rateThen = shape_.standAt < shape_.changeAt ? shape_.rate : shape_.rateLater;
        const double skipped = now >= shape_.skipAt ? shape_.skipSeconds : 0;
        return (played - stood * rateThen + skipped) * kTimelineRate;
    }
    // When the speaker has played all but one of the queued blocks, plus the wake-up.
    double DueTime() {
        if (!std::isnan(nextDue_)) return nextDue_;
        const double target = static_cast<double>(cursor_ - kBlock);
        double lo = lastPull_, hi = lastPull_ + 1;
        while (SpeakerFrames(hi) < target)
            hi += 1;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (SpeakerFrames(mid) < target ? lo : hi) = mid;
        }
        nextDue_ = hi + (shape_.jitter ? wakeups_.Next() : 0.0);
        return nextDue_;
    }
    void Pull(double at) {
        // A skip is a stretch the driver played without asking for it: the mixer renders it late.
        while (SpeakerFrames(at) > static_cast<double>(cursor_))
            cursor_ += kBlock;
        cursor_ += kBlock;
        timeline_.Pulled(cursor_, at);
        lastPull_ = at;
        nextDue_ = std::nan("");
    }

    Shape shape_;
    test::WakeupDelays wakeups_;
    PlaybackTimeline timeline_;
    int64_t cursor_ = 0;
    double lastPull_ = 0;
    double nextDue_ = std::nan("");
};

TEST(PlaybackTimeline, AYoungStreamHoldsWhatItWasGivenAndTheListenerStartsWithTheFirstBlock) {
    PlaybackTimeline timeline(kTimelineRate, kBlock, 2 * kBlock);
    timeline.Started(1000, 0);
    EXPECT_EQ(timeline.LeadSeconds(1000, 0.004), 0) << "nothing rendered yet: nothing heard past the start";
    timeline.Pulled(1000 + kBlock, 0.004);
    EXPECT_NEAR(timeline.LeadSeconds(1000 + kBlock, 0.004), kBlock / double{kTimelineRate}, 1e-9)
        << "a young stream holds what it got";
    EXPECT_NEAR(timeline.LeadSeconds(1000 + kBlock, 0.009), (kBlock - 240) / double{kTimelineRate}, 1e-9)
        << "and plays it at once";
    EXPECT_NEAR(timeline.LeadSeconds(1000 + kBlock, 0.5), 0, 1e-9) << "never past what it was handed";
}

// The listener against a speaker of a steady rate whose stream is stamped when its thread wakes. The
// hand-over alone would have the listener stand while a late block is awaited and jump when it comes;
// on the timeline the listener keeps the speaker's pace.
TEST(PlaybackTimeline, TheListenerKeepsTheSpeakersPaceThroughLateWakeUps) {
    struct Case {
        const char* name;
        Stream::Shape shape;
        double worstMs;  // |heard - speaker| from 2 s on
        double stepMs;   // |heard's advance over a frame - the speaker's| (a late block alone: ~8 ms)
    };
    const Case cases[] = {
        {"steady", {}, 0.01, 0.01},
        {"jittery wake-ups", {.jitter = true}, 2.0, 0.3},
        {"6.7 % fast (the dummy driver)", {.rate = 1.067, .rateLater = 1.067, .jitter = true}, 2.0, 0.3},
        {"3 % slow", {.rate = 0.97, .rateLater = 0.97, .jitter = true}, 2.0, 0.3},
        {"pace changes by 3 %", {.rate = 1.0, .rateLater = 1.03, .changeAt = 6, .jitter = true}, 6.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stream stream(c.shape);
        double worst = 0, worstStep = 0, lastHeard = 0, lastTruth = 0;
        bool back = false;
        for (double t = 1.0 / 60; t < 12; t += 1.0 / 60) {
            stream.RunUntil(t);
            const double heard = stream.Heard(t), truth = stream.Truth(t);
            if (heard < lastHeard) back = true;
            if (t > 2) {
                worst = std::max(worst, std::abs(heard - truth));
                worstStep = std::max(worstStep, std::abs((heard - lastHeard) - (truth - lastTruth)));
            }
            EXPECT_LE(heard, static_cast<double>(stream.Cursor()) + 1e-6) << "past what was handed, at " << t;
            lastHeard = heard;
            lastTruth = truth;
        }
        EXPECT_LT(worst / kTimelineRate, c.worstMs * kMs);
        EXPECT_LT(worstStep / kTimelineRate, c.stepMs * kMs);
        EXPECT_FALSE(back);
        EXPECT_NEAR(stream.timeline().MeasuredRate() / kTimelineRate, c.shape.rateLater, 0.003);
    }
}

// A stream that stands still (its thread stopped, the speaker ran dry) or skips ahead: the listener
// stands with it, never goes back and never passes what was handed over, and is with the speaker again
// shortly after the stream goes on; the stand does not count as a change of pace.
TEST(PlaybackTimeline, AStreamThatStandsOrSkipsIsMetAgainWithoutGoingBack) {
    struct Case {
        const char* name;
        Stream::Shape shape;
        double from, to;  // the disturbance
        double metWithinSeconds;
    };
    const Case cases[] = {
        {"stands 0.3 s",
         {.rate = 1.02, .rateLater = 1.02, .jitter = true, .standAt = 4, .standSeconds = 0.3},
         4,
         4.3,
         0.05},
        {"skips 80 ms",
         {.rate = 1.02, .rateLater = 1.02, .jitter = true, .skipAt = 4, .skipSeconds = 0.08},
         4,
         4,
         0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stream stream(c.shape);
        double lastHeard = 0, worstAfter = 0;
        bool back = false;
        for (double t = 1.0 / 60; t < 8; t += 1.0 / 60) {
            stream.RunUntil(t);
            const double heard = stream.Heard(t);
            if (heard < lastHeard) back = true;
            lastHeard = heard;
            EXPECT_LE(heard, static_cast<double>(stream.Cursor()) + 1e-6) << "past what was handed, at " << t;
            if (t > c.to + c.metWithinSeconds)
                worstAfter = std::max(worstAfter, std::abs(heard - stream.Truth(t)));
        }
        EXPECT_FALSE(back);
        EXPECT_LT(worstAfter / kTimelineRate, 2 * kMs);
        EXPECT_NEAR(stream.timeline().MeasuredRate() / kTimelineRate, 1.02, 0.003);
    }
}

TEST(PlaybackTimeline, AfterTheStreamIsGoneTheListenerGoesOnAndTheMixerCatchesUp) {
    constexpr int kShort = 480;  // 10 ms
    PlaybackTimeline timeline(kTimelineRate, kShort, 2 * kShort);
    timeline.Started(0, 0);
    timeline.Pulled(kShort, 0);
    timeline.Pulled(2 * kShort, 0);
    timeline.Lost(0.005);  // 15 ms rendered and not heard
    EXPECT_FALSE(timeline.Streaming());
    EXPECT_NEAR(timeline.LeadSeconds(2 * kShort, 0.005), 15 * kMs, 1e-9);
    EXPECT_EQ(timeline.CatchUpSeconds(2 * kShort, 0.015), 0) << "what was rendered ahead plays out first";
    EXPECT_NEAR(timeline.CatchUpSeconds(2 * kShort, 0.050), 30 * kMs, 1e-9);
    EXPECT_NEAR(timeline.LeadSeconds(2 * kShort + kTimelineRate * 30 / 1000, 0.050), 0, 1e-9);
}

}  // namespace
}  // namespace sb
