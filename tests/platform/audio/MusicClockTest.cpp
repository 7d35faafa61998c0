// The run's clock against sound cards that do not keep the frame clock's time: drift, block-sized
// cursor steps, jittered frames, pauses, seeks, stalls and a card pulled out and plugged in again; and
// the headless case, where music and frames agree exactly.
#include "platform/audio/MusicClock.h"

#include <gtest/gtest.h>

#include "support/TimeUnits.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "SimulatedSoundCard.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace sb {
namespace {

constexpr double kSample = 1.0 / AudioMixer::kDefaultSampleRate;

// A long silent track (8 kHz mono keeps it small; the mixer still places it to the 48 kHz sample).
std::shared_ptr<AudioClip> Track(double seconds) {
    return AudioClip::FromSamples("track", 1, 8000,
                                  std::vector<float>(static_cast<size_t>(seconds * 8000), 0));
}

// A world on a virtual clock with frames of 1/60 s ± `jitter`, its audio on a simulated card (or the
// silent headless device), and the run's clock following a music source.
class Rig {
public:
    // drift: the card's clock against the frame clock; block 0: the headless device; loadedMachine: the
    // card's audio thread wakes late by up to 7.7 ms.
    Rig(double drift, int block, double jitter = 0.004, uint32_t seed = 3, bool loadedMachine = false)
        : clock_(new VirtualClock),
          world_(std::unique_ptr<IClock>(clock_)),
          random_(seed),
          jitter_(-jitter, jitter) {
        std::unique_ptr<IAudioDevice> device;
        if (block > 0) {
            auto owned = std::make_unique<test::SimulatedSoundCard>(*clock_, drift, block, 7, loadedMachine);
            card_ = owned.get();
            device = std::move(owned);
        }
        audio_ = &AudioService::Install(world_, std::move(device));
        runClock_ = &MusicClock::Install(world_);
        music_ = &world_.CreateObject("music").Add<AudioSource>();
        music_->SetClip(Track(200));
        runClock_->Follow(*music_);
    }

    World& world() { return world_; }
    MusicClock& runClock() const { return *runClock_; }
    AudioSource& music() { return *music_; }
    test::SimulatedSoundCard& card() { return *card_; }
    double Now() const { return clock_->Now(); }
    float FrameTime() const { return world_.Time().unscaledDeltaTime; }

    // One frame; the card plays up to the frame's start first.
    void Frame() {
        clock_->Advance(1.0 / 60.0 + jitter_(random_));
        if (card_) card_->RunUntil(clock_->Now());
        world_.Step();
    }
    // Frames until `seconds` of the frame clock, calling `check` after each.
    void RunUntil(double seconds, const std::function<void()>& check = {}) {
        while (Now() < seconds) {
            Frame();
            if (check) check();
        }
    }

    // The music the listener hears now: the followed voice at the speaker's mixer frame.
    double Heard() const {
        const AudioMixer::VoiceTiming t = audio_->Mixer().Timing(music_->Voice());
        return t.position + (card_->HeardCursor(Now()) - static_cast<double>(t.cursor)) * t.pitch * kSample;
    }
    double RunError() const { return runClock_->Position() - Heard(); }

private:
    VirtualClock* clock_;  // owned by the world
    World world_;
    test::SimulatedSoundCard* card_ = nullptr;  // owned by the audio service
    AudioService* audio_ = nullptr;
    MusicClock* runClock_ = nullptr;
    AudioSource* music_ = nullptr;
    std::mt19937 random_;
    std::uniform_real_distribution<double> jitter_;
};

// What a stretch of frames did to the run's clock.
struct Trace {
    double worstError = 0;
    double smallestStep = 1e9, largestStep = 0;  // run time minus frame time
    bool wentBack = false;
    double lastPosition = -1;

    void Record(const Rig& rig, bool compareWithHeard = true) {
        if (compareWithHeard) worstError = std::max(worstError, std::abs(rig.RunError()));
        const double step = rig.runClock().DeltaTime() - rig.FrameTime();
        smallestStep = std::min(smallestStep, step);
        largestStep = std::max(largestStep, step);
        if (rig.runClock().DeltaTime() < 0 || rig.runClock().Position() < lastPosition) wentBack = true;
        lastPosition = rig.runClock().Position();
    }
};

TEST(MusicClock, StaysWithADriftingCardForNinetySeconds) {
    struct Case {
        double drift;
        int block;
    };
    // 512 frames is the game's default buffer; 2048 steps the cursor by more than a frame.
    for (const Case c : {Case{0.003, 512}, Case{-0.003, 512}, Case{0.003, 2048}, Case{-0.003, 2048}}) {
        SCOPED_TRACE("drift " + std::to_string(c.drift) + ", block " + std::to_string(c.block));
        Rig rig(c.drift, c.block);
        rig.Frame();
        rig.music().Play();
        rig.RunUntil(0.2);  // the first sound reaches the listener
        Trace trace;
        rig.RunUntil(10, [&] { trace.Record(rig); });
        const double from = rig.runClock().Position(), fromTime = rig.Now();
        rig.RunUntil(90, [&] { trace.Record(rig); });
        EXPECT_LT(trace.worstError, 5 * kMs);
        EXPECT_FALSE(trace.wentBack);
        EXPECT_EQ(rig.runClock().Follower().HardResyncs(), 0);
        EXPECT_EQ(rig.runClock().Follower().Stalls(), 0);
        // The run kept the card's time, not the frames': 0.3 % of 80 s is 240 ms.
        EXPECT_NEAR(rig.runClock().Position() - from, (rig.Now() - fromTime) * (1 + c.drift), 0.01);
    }
}

// SDL's "dummy" driver sleeps a whole number of milliseconds per block (10 ms for 10.67 ms of sound:
// 6.7 % fast), and a starved audio thread plays slow. The rate is measured while the menu is up, so the
// run is with the music from its first frame and never lags by the drift's share of the catch-up.
TEST(MusicClock, LearnsACardFarOffTheFrameClockBeforeTheMusicStarts) {
    struct Case {
        double drift;
        int block;
    };
    for (const Case c : {Case{0.067, 512}, Case{-0.05, 512}, Case{0.067, 2048}}) {
        SCOPED_TRACE("drift " + std::to_string(c.drift) + ", block " + std::to_string(c.block));
        Rig rig(c.drift, c.block);
        rig.RunUntil(3);  // the menu
        EXPECT_NEAR(rig.runClock().Follower().DeviceRate(), 1 + c.drift, 0.002);
        rig.music().Play();
        rig.RunUntil(3.2);  // the first sound reaches the listener
        Trace trace;
        double early = 0, settledSum = 0;
        int settledFrames = 0;
        rig.RunUntil(40, [&] {
            trace.Record(rig);
            if (rig.Now() < 10) early = trace.worstError;
            if (rig.Now() > 20) settledSum += rig.RunError(), ++settledFrames;
        });
        EXPECT_LT(trace.worstError, 5 * kMs);
        EXPECT_LT(early, 5 * kMs) << "in step from the start";
        EXPECT_LT(std::abs(settledSum / settledFrames), 2.5 * kMs) << "no lag left once settled";
        EXPECT_FALSE(trace.wentBack);
        EXPECT_EQ(rig.runClock().Follower().HardResyncs(), 0);
    }
}

// A card whose audio thread wakes the way a loaded machine wakes it, with the game's pauses and seeks
// and a stall of the card on top: the run stays with the speaker, and its steps stay as even as the
// frames' (a late block shakes neither the heard music nor the scroll).
TEST(MusicClock, StaysWithACardWokenLateOnALoadedMachine) {
    enum class Event { None, PauseAndResume, Seek, Stall };
    struct Case {
        const char* name;
        double drift;
        Event event;
    };
    const Case cases[] = {
        {"on time", 0.0, Event::None},
        {"0.3 % fast", 0.003, Event::None},
        {"6.7 % fast (the dummy driver)", 0.067, Event::None},
        {"5 % slow", -0.05, Event::None},
        {"paused and resumed", 0.067, Event::PauseAndResume},
        {"moved", 0.067, Event::Seek},
        {"stalled", 0.067, Event::Stall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.drift, 512, 0.004, 3, true);
        if (c.event == Event::Stall) rig.card().StallBetween(12, 12.5);
        rig.RunUntil(3);  // the menu: the card's rate is measured
        rig.music().Play();
        rig.RunUntil(3.2);
        Trace trace;
        bool moved = false;
        double quietUntil = 0;  // an event and the re-synchronisation after it are not counted
        rig.RunUntil(20, [&] {
            if (!moved && rig.Now() >= 12) {
                moved = true;
                quietUntil = rig.Now() + 0.3;
                if (c.event == Event::PauseAndResume) rig.music().Pause();
                if (c.event == Event::Seek) rig.music().SetTime(60);
                if (c.event == Event::Stall) quietUntil = 12.8;
            }
            if (c.event == Event::PauseAndResume && moved && !rig.music().IsPlaying() && rig.Now() >= 12.5) {
                rig.music().Play();
                quietUntil = rig.Now() + 0.3;
            }
            if (rig.Now() > quietUntil && rig.music().IsPlaying()) trace.Record(rig);
        });
        EXPECT_LT(trace.worstError, 3 * kMs);
        // The frames themselves vary by +-4 ms, which moves the run's share of the device's rate by
        // up to 0.6 ms at 6.7 %.
        EXPECT_LT(trace.largestStep - trace.smallestStep, 2 * kMs) << "the scroll shook";
        EXPECT_FALSE(trace.wentBack);
        EXPECT_EQ(rig.runClock().Follower().HardResyncs(), 0);
    }
}

// A run starts inside a frame: the clock is told to follow the music, the music is put, and the scroll
// takes that frame's run time at once. A card on its own thread plays the put sound only from a later
// block on, so the scroll must stand until the sound arrives (before it the listener hears nothing of
// the track: its start) and then move with it, never a frame ahead.
TEST(MusicClock, ARunStartsStandingUntilItsSoundArrives) {
    struct Case {
        const char* name;
        double drift;
        int block;
        bool loadedMachine;
    };
    const Case cases[] = {
        {"on time", 0.0, 512, false},
        {"6.7 % fast, woken late", 0.067, 512, true},
        {"large blocks", 0.003, 2048, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.drift, c.block, 0.004, 3, c.loadedMachine);
        rig.runClock().StopFollowing();
        rig.RunUntil(3);  // the menu
        rig.runClock().Follow(rig.music());
        rig.music().Play();
        double scroll = rig.runClock().DeltaTime();
        double worst = scroll;
        rig.RunUntil(6, [&] {
            scroll += rig.runClock().DeltaTime();
            worst = std::max(worst, std::abs(std::max(0.0, rig.Heard()) - scroll));
        });
        EXPECT_LT(worst, 5 * kMs);
    }
}

TEST(MusicClock, PauseAndSeekResynchroniseAtOnce) {
    Rig rig(0.003, 512);
    rig.Frame();
    rig.music().Play();
    rig.RunUntil(10);

    // Paused: the plain frame time, the position held.
    rig.music().Pause();
    const double held = rig.music().Time();
    rig.RunUntil(11, [&] {
        EXPECT_EQ(rig.runClock().DeltaTime(), rig.FrameTime());
        EXPECT_FALSE(rig.runClock().FollowsMusic());
        EXPECT_EQ(rig.runClock().Position(), held);
    });

    // Resumed, moved forward, moved back: the run meets the heard music within the sound's own way
    // to the speaker (two 512-frame blocks) and stays with it, without a hard re-synchronisation.
    const std::function<void()> moves[] = {
        [&] { rig.music().Play(); },
        [&] { rig.music().SetTime(60); },
        [&] { rig.music().SetTime(5); },
    };
    for (const auto& move : moves) {
        move();
        const double start = rig.music().Time();
        rig.Frame();
        EXPECT_TRUE(rig.runClock().FollowsMusic());
        EXPECT_NEAR(rig.runClock().Position(), start, 1.0 / 60 + 0.005);
        rig.RunUntil(rig.Now() + 0.05);
        Trace trace;
        rig.RunUntil(rig.Now() + 3, [&] { trace.Record(rig); });
        EXPECT_LT(trace.worstError, 5 * kMs);
        EXPECT_FALSE(trace.wentBack);
    }
    EXPECT_EQ(rig.runClock().Follower().HardResyncs(), 0);
}

TEST(MusicClock, HeadlessMusicAndFrameTimeAgreeExactly) {
    Rig rig(0, 0);
    rig.Frame();
    rig.music().Play();
    double scroll = rig.music().Time();  // what a scroll integrating the run's time would show
    auto check = [&] {
        EXPECT_EQ(rig.runClock().DeltaTime(), rig.FrameTime());
        if (!rig.music().IsPlaying()) return;
        scroll += rig.runClock().DeltaTime();
        // The mixer renders whole samples and carries the rest: within its rounding either side.
        EXPECT_NEAR(scroll, rig.music().Time(), 2 * kSample);
        EXPECT_NEAR(rig.runClock().Position(), rig.music().Time(), kSample);
    };
    rig.RunUntil(20, check);
    rig.music().Pause();
    rig.RunUntil(21, check);
    rig.music().Play();
    rig.RunUntil(40, check);
    rig.music().SetTime(100);
    scroll = 100;
    rig.RunUntil(60, check);
}

TEST(MusicClock, TheOffsetShiftsTheRunAgainstTheMusic) {
    struct Case {
        int offsetMs;
        int appliedMs;
    };
    for (const Case c : {Case{0, 0}, Case{40, 40}, Case{120, 120}, Case{250, 250}, Case{-40, -40},
                         Case{400, 300}, Case{-400, -300}}) {
        SCOPED_TRACE("offset " + std::to_string(c.offsetMs));
        Rig rig(0, 0);
        rig.runClock().SetOffsetMilliseconds(c.offsetMs);
        EXPECT_EQ(rig.runClock().OffsetMilliseconds(), c.appliedMs);
        rig.Frame();
        rig.music().Play();
        double run = 0;
        rig.RunUntil(3, [&] {
            EXPECT_GE(rig.runClock().DeltaTime(), 0);
            run += rig.runClock().DeltaTime();
        });
        const double music = rig.music().Time();
        EXPECT_NEAR(music - rig.runClock().Position(), c.appliedMs * kMs, kSample);
        // A late sound holds the run back at the start by exactly the offset; an early one moves it on.
        EXPECT_NEAR(music - run, c.appliedMs * kMs, kSample);
    }
}

TEST(MusicClock, AStalledCardNeitherFreezesNorJumpsTheRun) {
    Rig rig(0.003, 512);
    rig.card().StallBetween(20, 21);
    rig.Frame();
    rig.music().Play();
    rig.RunUntil(19);
    Trace stall;
    rig.RunUntil(21.05, [&] { stall.Record(rig, false); });
    EXPECT_GT(stall.smallestStep, -4 * kMs) << "the run slowed down while the cursor stood still";
    EXPECT_LT(stall.largestStep, 4 * kMs);
    EXPECT_EQ(rig.runClock().Follower().Stalls(), 1);
    // The music fell a second behind while the card stood still; it was moved to the run.
    rig.RunUntil(21.1);
    Trace after;
    rig.RunUntil(25, [&] { after.Record(rig); });
    EXPECT_LT(after.worstError, 5 * kMs);
    EXPECT_LT(after.largestStep, 4 * kMs);
    EXPECT_FALSE(stall.wentBack || after.wentBack);
}

TEST(MusicClock, AnUnpluggedCardLeavesTheRunOnTheFrameClockAndTheMusicWithIt) {
    // A large block leaves more rendered and never heard when the card goes.
    for (const int block : {512, 2048}) {
        SCOPED_TRACE("block " + std::to_string(block));
        Rig rig(0.003, block);
        rig.Frame();
        rig.music().Play();
        rig.RunUntil(30);
        const double musicAtLoss = rig.music().Time();
        rig.card().Unplug();
        Trace away;
        rig.RunUntil(32, [&] { away.Record(rig, false); });
        EXPECT_GT(away.smallestStep, -2 * kMs);
        EXPECT_LT(away.largestStep, 2 * kMs);
        EXPECT_TRUE(rig.runClock().FollowsMusic());
        // The music went on with the frames: two seconds, less what had been rendered ahead.
        EXPECT_NEAR(rig.music().Time() - musicAtLoss, 2.0, 0.1);

        rig.card().PlugIn();
        Trace back;
        rig.RunUntil(32.2);
        rig.RunUntil(36, [&] { back.Record(rig); });
        EXPECT_LT(back.worstError, 5 * kMs) << "the music came back where the run is";
        EXPECT_GT(back.smallestStep, -2 * kMs);
        EXPECT_LT(back.largestStep, 2 * kMs);
        EXPECT_FALSE(away.wentBack || back.wentBack);
        EXPECT_EQ(rig.runClock().Follower().HardResyncs(), 0);
    }
}

TEST(MusicClock, FollowsOnlyWhatIsChosenAndStillAlive) {
    Rig rig(0, 0);
    rig.Frame();
    rig.music().Play();
    rig.RunUntil(1);
    EXPECT_TRUE(rig.runClock().FollowsMusic());
    rig.runClock().StopFollowing();
    rig.Frame();
    EXPECT_FALSE(rig.runClock().FollowsMusic());
    EXPECT_EQ(rig.runClock().DeltaTime(), rig.FrameTime());

    rig.runClock().Follow(rig.music());
    rig.Frame();
    EXPECT_TRUE(rig.runClock().FollowsMusic());
    rig.world().Destroy(rig.music().Owner());
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(rig.runClock().FollowsMusic());
    EXPECT_EQ(rig.runClock().DeltaTime(), rig.FrameTime());
}

}  // namespace
}  // namespace sb
