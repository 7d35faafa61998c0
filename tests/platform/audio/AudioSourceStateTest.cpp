/*
 * Checks the play, pause, stop and seek states of AudioSourceState directly against a mixer, with
 * no world or device. The source is handed the mixer on each call that touches its voice, and time
 * moves only when a test advances or renders that mixer. Positions are therefore exact sums of the
 * frames stepped. The later tests cover how a voice ends when its clip is unloaded or its source
 * goes out of scope.
 */
#include "platform/audio/AudioSourceState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// The constant 0.25 makes a rendered sample equal 0.25 times the volume, and the rate is a
// parameter so that a clip can differ from the mixer's 48 kHz.
std::shared_ptr<AudioClip> Tone(int rate, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate), 0.25f);
    return AudioClip::FromSamples("tone", 1, rate, std::move(samples));
}

// A headless mixer, a source on a 5 s clip, and frame-sized steps of the virtual clock.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { source.SetClip(mixer, Tone(48000, 5)); }
    // At 48 kHz one step is 800 mixer frames, so 60 calls make exactly one second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            mixer.Advance(1.0 / 60);
    }
    // Declared before the source, so it is destroyed after it and a voice still playing at the end
    // of a test has a live mixer.
    AudioMixer mixer;
    AudioSourceState source;
};

TEST_F(AudioSourceTest, PositionIsTheMixerClock) {
    EXPECT_DOUBLE_EQ(source.ClipLength(), 5);
    source.Play(mixer);
    Frames(120);
    EXPECT_EQ(mixer.CursorFrames(), 96000);
    EXPECT_EQ(source.Time(mixer), 2.0);  // exactly: 96000 frames at 48 kHz

    // A 44.1 kHz clip on the same mixer keeps the same clock.
    AudioSourceState other;
    // At 44.1 kHz each mixer frame moves the clip by 0.91875 of a sample, so this position is
    // compared with a tolerance; the 48 kHz source moves by whole samples and is compared exactly.
    other.SetClip(mixer, Tone(44100, 5));
    other.Play(mixer);
    Frames(60);
    EXPECT_NEAR(other.Time(mixer), 1.0, 1e-9);
    EXPECT_EQ(source.Time(mixer), 3.0);
}

TEST_F(AudioSourceTest, PauseFreezesThePositionAndPlayResumes) {
    source.Play(mixer);
    Frames(60);
    source.Pause(mixer);
    EXPECT_FALSE(source.IsPlaying(mixer));
    EXPECT_TRUE(source.IsPaused(mixer));
    // The mixer clock runs on for 1.5 s here, yet the source must still read 1.0 and continue from
    // there.
    Frames(90);
    EXPECT_EQ(source.Time(mixer), 1.0);

    source.Play(mixer);
    EXPECT_TRUE(source.IsPlaying(mixer));
    Frames(30);
    EXPECT_EQ(source.Time(mixer), 1.5);
}

TEST_F(AudioSourceTest, SettingThePositionTakesEffectAtOnce) {
    source.Play(mixer);
    Frames(10);
    source.SetTime(mixer, 3);  // while playing
    EXPECT_DOUBLE_EQ(source.Time(mixer), 3);
    Frames(30);
    EXPECT_DOUBLE_EQ(source.Time(mixer), 3.5);

    source.Pause(mixer);
    source.SetTime(mixer, 0.25);  // while paused: the resume starts there
    EXPECT_DOUBLE_EQ(source.Time(mixer), 0.25);
    // Time passing during the pause must not move the new position: 0.25 plus the 15 frames after
    // the resume gives 0.5.
    Frames(30);
    source.Play(mixer);
    Frames(15);
    EXPECT_DOUBLE_EQ(source.Time(mixer), 0.5);

    source.Stop(mixer);
    source.SetTime(mixer, 1);  // while stopped: the next Play starts there
    EXPECT_DOUBLE_EQ(source.Time(mixer), 1);
    EXPECT_FALSE(source.IsPlaying(mixer));
    source.Play(mixer);
    Frames(6);
    EXPECT_DOUBLE_EQ(source.Time(mixer), 1.1);
}

// Stop forgets the position, where Pause keeps it: after half a second of play the source reads 0
// and the next Play begins at 0.
TEST_F(AudioSourceTest, AStoppedSourceReadsZero) {
    EXPECT_EQ(source.Time(mixer), 0);
    source.Play(mixer);
    Frames(30);
    source.Stop(mixer);
    EXPECT_FALSE(source.IsPlaying(mixer));
    EXPECT_FALSE(source.IsPaused(mixer));
    EXPECT_EQ(source.Time(mixer), 0);
    source.Play(mixer);  // starts over
    EXPECT_EQ(source.Time(mixer), 0);
}

TEST_F(AudioSourceTest, PlayingAPlayingSourceRestartsIt) {
    source.Play(mixer);
    Frames(18);
    source.Play(mixer);
    EXPECT_TRUE(source.IsPlaying(mixer));
    EXPECT_EQ(source.Time(mixer), 0);
    Frames(6);
    EXPECT_DOUBLE_EQ(source.Time(mixer), 0.1);
    // One voice in use shows that the restart replaced the first voice instead of layering a
    // second over it.
    EXPECT_EQ(mixer.VoicesInUse(), 1);
}

TEST_F(AudioSourceTest, AVoiceStopsByItselfAtTheClipEndUnlessLooping) {
    source.SetClip(mixer, Tone(48000, 1));
    source.Play(mixer);
    // 90 frames are 1.5 s, past the end of the 1 s clip; the ended voice has given its slot back
    // and the source reads 0.
    Frames(90);
    EXPECT_FALSE(source.IsPlaying(mixer));
    EXPECT_EQ(source.Time(mixer), 0);
    EXPECT_EQ(mixer.VoicesInUse(), 0);

    source.SetLoop(mixer, true);
    source.Play(mixer);
    Frames(90);
    EXPECT_TRUE(source.IsPlaying(mixer));
    // The same 1.5 s with looping wraps once and leaves the position at 0.5.
    EXPECT_NEAR(source.Time(mixer), 0.5, 1e-9);
    source.SetLoop(mixer, false);  // the current pass still ends at the clip end
    // From 0.5, 29 frames reach about 0.983, still inside the clip, and 2 more pass its end.
    Frames(29);
    EXPECT_TRUE(source.IsPlaying(mixer));
    Frames(2);
    EXPECT_FALSE(source.IsPlaying(mixer));
}

TEST_F(AudioSourceTest, VolumeAndPitchApplyToTheVoice) {
    source.SetVolume(mixer, 0.5f);
    source.Play(mixer);
    std::vector<float> out(2);
    mixer.Render(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    source.SetVolume(mixer, 0.2f);  // while playing
    mixer.Render(out.data(), 1);
    // The right channel is read this time; a mono clip sounds equally on both sides, so it holds
    // 0.25 * 0.2.
    EXPECT_FLOAT_EQ(out[1], 0.05f);

    source.SetPitch(mixer, 1.5f);
    // The two rendered frames have already moved the position, so only the difference is measured:
    // one second at pitch 1.5 covers 1.5 s of clip.
    const double before = source.Time(mixer);
    Frames(60);
    EXPECT_NEAR(source.Time(mixer) - before, 1.5, 1e-9);
}

TEST_F(AudioSourceTest, BadValuesAreReportedAndBroughtIntoRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<double()> read;
        double expected;
    };
    // The rows share one source and run in order, so each starts from what the last one set; both
    // NaN rows expect the value the row before them left. The source is never played, so the
    // position rows set where the next Play would start, limited to the 5 s clip.
    const std::vector<Case> cases = {
        {"volume", [&] { source.SetVolume(mixer, 2); }, [&] { return source.Volume(); }, 1},
        {"volume", [&] { source.SetVolume(mixer, -1); }, [&] { return source.Volume(); }, 0},
        {"volume", [&] { source.SetVolume(mixer, static_cast<float>(nan)); }, [&] { return source.Volume(); },
         0},
        {"pitch", [&] { source.SetPitch(mixer, -2); }, [&] { return source.Pitch(); }, 0},
        {"pitch", [&] { source.SetPitch(mixer, 100); }, [&] { return source.Pitch(); },
         AudioMixer::kMaxPitch},
        {"position", [&] { source.SetTime(mixer, -1); }, [&] { return source.Time(mixer); }, 0},
        {"position", [&] { source.SetTime(mixer, 99); }, [&] { return source.Time(mixer); }, 5},
        {"position", [&] { source.SetTime(mixer, nan); }, [&] { return source.Time(mixer); }, 5},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row lets the count of one cover just that row's setter and
        // getter.
        LogCapture log;
        c.set();
        EXPECT_EQ(c.read(), c.expected) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.what)) << c.what;
    }
}

TEST(AudioSource, UnloadingTheClipWhilePlayingStopsTheVoice) {
    // The clip comes from a file because its samples are loaded again further down.
    const auto path = test::ScratchPath("music.wav");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 3));
    const auto clip = AudioClip::Open(path);
    ASSERT_TRUE(clip);
    AudioMixer mixer;
    AudioSourceState music;
    music.SetClip(mixer, clip);
    music.Play(mixer);
    // One second into a three-second clip, so the voice cannot have stopped by reaching the end.
    mixer.Advance(1);

    clip->UnloadSampleData();
    EXPECT_EQ(clip->SampleBytes(), 0u);
    EXPECT_FALSE(music.IsPlaying(mixer));
    EXPECT_EQ(music.Time(mixer), 0);
    // Filled with 1.0 so that the zeros checked below must have been written by Render.
    std::vector<float> out(2 * 256, 1.0f);
    mixer.Render(out.data(), 256);
    for (float v : out)
        EXPECT_EQ(v, 0.0f);

    // Reloading does not revive the old voice; playing again starts a new one.
    ASSERT_TRUE(clip->LoadSampleData());
    // Gives the old voice time to sound again, if the reload had brought it back.
    mixer.Advance(0.1);
    EXPECT_FALSE(music.IsPlaying(mixer));
    music.Play(mixer);
    EXPECT_TRUE(music.IsPlaying(mixer));
}

// Play is refused for two reasons, each with its own warning: no clip set, and a clip whose
// samples are unloaded, which the warning names.
TEST(AudioSource, PlayNeedsALoadedClip) {
    AudioMixer mixer;
    AudioSourceState source;
    LogCapture log;
    source.Play(mixer);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip"));

    const auto clip = Tone(48000, 1);
    clip->UnloadSampleData();
    source.SetClip(mixer, clip);
    source.Play(mixer);
    EXPECT_FALSE(source.IsPlaying(mixer));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'tone'"));
}

TEST(AudioSource, ADroppedSourceEndsItsVoice) {
    AudioMixer mixer;
    const auto clip = Tone(48000, 1);
    {
        AudioSourceState source;
        source.SetClip(mixer, clip);
        source.SetLoop(mixer, true);
        source.Play(mixer);
        mixer.Advance(0.1);
        EXPECT_EQ(mixer.VoicesInUse(), 1);
    }
    // Nothing called Stop on the looping voice. Once the source is gone, Collect must leave no
    // voice in use and no reference to the clip but the test's own.
    mixer.Collect();
    EXPECT_EQ(mixer.VoicesInUse(), 0);
    EXPECT_EQ(clip.use_count(), 1);
}

}  // namespace
}  // namespace sb
