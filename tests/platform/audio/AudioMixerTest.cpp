#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// A clip whose every sample of channel c is values[c].
std::shared_ptr<AudioClip> Constant(std::vector<float> values, int rate, double seconds) {
    const int channels = static_cast<int>(values.size());
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = values[i % channels];
    return AudioClip::FromSamples("constant", channels, rate, std::move(samples));
}

// A mono clip whose sample value is its own time in seconds.
std::shared_ptr<AudioClip> Ramp(int rate, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<double>(i) / rate);
    return AudioClip::FromSamples("ramp", 1, rate, std::move(samples));
}

std::vector<float> RenderFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsVoicesWithTheirVolumesAndTheMaster) {
    AudioMixer mixer;
    mixer.Start(Constant({0.25f}, 48000, 1), 0, {.volume = 1});
    mixer.Start(Constant({0.5f}, 48000, 1), 0, {.volume = 0.5f});
    mixer.Start(Constant({0.1f, -0.2f}, 48000, 1), 0, {.volume = 1});  // stereo keeps its sides

    std::vector<float> out = RenderFrames(mixer, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], 0.25f + 0.25f + 0.1f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.25f + 0.25f - 0.2f);
    }
    mixer.SetMasterVolume(0.5f);
    out = RenderFrames(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], 0.15f);

    mixer.SetMasterVolume(1);
    mixer.Start(Constant({0.9f}, 48000, 1), 0, {});
    out = RenderFrames(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // the sum is clipped to the output range
}

// The music and effects buses: each voice is scaled by its own bus's volume, under the master.
TEST(AudioMixer, EachBusScalesOnlyItsOwnVoices) {
    AudioMixer mixer;
    const AudioMixer::VoiceId song = mixer.Start(Constant({0.5f}, 48000, 1), 0, {.bus = AudioBus::Music});
    mixer.Start(Constant({0.25f}, 44100, 1), 0, {});  // effects unless said
    struct Case {
        float music, effects, out;
    };
    const Case cases[] = {{1, 1, 0.75f}, {0.5f, 1, 0.5f}, {1, 0.5f, 0.625f}, {0.5f, 0.5f, 0.375f}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.effects));
        mixer.SetBusVolume(AudioBus::Music, c.music);
        mixer.SetBusVolume(AudioBus::Effects, c.effects);
        const std::vector<float> out = RenderFrames(mixer, 4);
        for (float v : out)
            EXPECT_FLOAT_EQ(v, c.out);
    }
    // A playing voice moved to the other bus is heard at that bus's volume from the next block.
    mixer.SetBusVolume(AudioBus::Music, 0);
    mixer.SetBusVolume(AudioBus::Effects, 1);
    mixer.SetBus(song, AudioBus::Effects);
    EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], 0.75f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], 0.375f);

    mixer.SetBusVolume(AudioBus::Music, 7);
    EXPECT_EQ(mixer.BusVolume(AudioBus::Music), 1.0f);
    mixer.SetBusVolume(AudioBus::Music, -1);
    EXPECT_EQ(mixer.BusVolume(AudioBus::Music), 0.0f);
}

TEST(AudioMixer, SilenceWithoutVoices) {
    AudioMixer mixer;
    for (float v : RenderFrames(mixer, 16))
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.CursorFrames(), 16);
}

// The clock: Advance turns seconds into whole frames and keeps the remainder for the next call.
TEST(AudioMixer, AdvanceCoversExactlyTheTimeGiven) {
    struct Case {
        int rate;
        double step;
        int steps;
        int64_t frames;
    };
    for (const Case& c :
         {Case{48000, 1.0 / 60, 120, 96000}, Case{44100, 1.0 / 60, 60, 44100}, Case{48000, 1.0 / 7, 7, 48000},
          Case{48000, 1.0 / 144, 144 * 3, 144000}, Case{22050, 0.001, 1000, 22050}}) {
        AudioMixer mixer(c.rate);
        for (int i = 0; i < c.steps; ++i)
            mixer.Advance(c.step);
        EXPECT_EQ(mixer.CursorFrames(), c.frames) << c.rate << " Hz, step " << c.step;
    }
    AudioMixer mixer;
    mixer.Advance(-1);
    mixer.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(mixer.CursorFrames(), 0);
}

TEST(AudioMixer, ResamplesToTheDeviceRateKeepingDuration) {
    AudioMixer mixer(48000);
    const auto id = mixer.Start(Ramp(44100, 1.0), 0, {});

    // A ramp whose value is its own time reads back as the device time of each frame.
    const std::vector<float> out = RenderFrames(mixer, 4800);
    for (int k : {0, 1, 7, 480, 4799})
        EXPECT_NEAR(out[2 * k], k / 48000.0, 2e-5) << "frame " << k;
    EXPECT_NEAR(mixer.Position(id), 0.1, 1e-9);

    mixer.Advance(0.89);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.0105);
    EXPECT_FALSE(mixer.IsPlaying(id));  // one second of clip lasts one second at 48 kHz
}

TEST(AudioMixer, PitchScalesTheRate) {
    AudioMixer mixer;
    const auto id = mixer.Start(Ramp(48000, 1.0), 0, {.pitch = 2});
    mixer.Advance(0.25);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.5);
    mixer.SetPitch(id, 0.5f);  // a pitch change keeps the position
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.5);
    mixer.Advance(0.5);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.75);
    mixer.SetPitch(id, 2);
    mixer.Advance(0.126);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioMixer, EndedVoicesFreeTheirSlots) {
    AudioMixer mixer;
    const auto clip = Constant({0.1f}, 48000, 0.1);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        EXPECT_TRUE(mixer.Start(clip, 0, {}).Valid());
    LogCapture log;
    EXPECT_FALSE(mixer.Start(clip, 0, {}).Valid());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "every voice is busy"));

    mixer.Advance(0.2);
    EXPECT_EQ(mixer.VoicesInUse(), 0);
    EXPECT_EQ(clip.use_count(), 1);  // the mixer let go of the clip
    EXPECT_TRUE(mixer.Start(clip, 0, {}).Valid());
}

TEST(AudioMixer, StaleIdsDoNotReachANewVoice) {
    AudioMixer mixer;
    const auto clip = Constant({0.1f}, 48000, 1);
    const auto first = mixer.Start(clip, 0, {});
    mixer.Stop(first);
    const auto second = mixer.Start(clip, 0.5, {});
    ASSERT_EQ(first.slot, second.slot);
    mixer.Stop(first);
    mixer.SetPosition(first, 0);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_DOUBLE_EQ(mixer.Position(second), 0.5);
    EXPECT_FALSE(mixer.IsPlaying(first));
}

// The audio thread renders while the main thread starts voices and unloads and reloads their data;
// under the sanitizers this proves no block reads freed samples.
TEST(AudioMixer, UnloadRacingTheAudioThreadIsSafe) {
    const auto path = test::ScratchPath("race.wav");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 48000));
    const auto clip = AudioClip::Open(path);
    ASSERT_TRUE(clip);

    AudioMixer mixer;
    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::vector<float> block(512 * 2);
        while (running.load()) {
            mixer.Render(block.data(), 512);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(clip->LoadSampleData());
        const auto id = mixer.Start(clip, 0.01 * (i % 50), {.loop = true});
        std::this_thread::yield();
        clip->UnloadSampleData();
        EXPECT_FALSE(mixer.IsPlaying(id));
        mixer.Collect();
    }
    running = false;
    audio.join();
    EXPECT_EQ(mixer.VoicesInUse(), 0);
}

// Music kept as 16-bit samples sounds as its float decode does: resampled, pitched, looped across the
// clip's end, in mono and stereo.
TEST(AudioMixer, SixteenBitClipsMixAsTheirFloatDecode) {
    struct Case {
        const char* name;
        int channels;
        int rate;
        double start;
        float pitch;
        bool loop;
    };
    const Case cases[] = {
        {"stereo resampled", 2, 44100, 0.1, 1.0f, false},
        {"mono pitched", 1, 48000, 0.2, 1.5f, false},
        {"stereo looped over its end", 2, 22050, 0.49, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = test::ScratchPath(std::string("mix16-") + std::to_string(c.channels) + ".wav");
        ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.channels, c.rate, c.rate / 2));
        const auto wide = AudioClip::Open(path, AudioClip::Load::Samples, AudioClip::Storage::Float);
        const auto compact = AudioClip::Open(path, AudioClip::Load::Samples, AudioClip::Storage::Compact);
        ASSERT_TRUE(wide && compact);
        ASSERT_EQ(compact->Format(), AudioClip::SampleFormat::Int16);
        AudioMixer a, b;
        const AudioMixer::VoiceSettings settings{.volume = 0.8f, .pitch = c.pitch, .loop = c.loop};
        ASSERT_TRUE(a.Start(wide, c.start, settings).Valid());
        ASSERT_TRUE(b.Start(compact, c.start, settings).Valid());
        const std::vector<float> x = RenderFrames(a, 2048);
        const std::vector<float> y = RenderFrames(b, 2048);
        float worst = 0, loudest = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            worst = std::max(worst, std::fabs(x[i] - y[i]));
            loudest = std::max(loudest, std::fabs(y[i]));
        }
        EXPECT_GT(loudest, 0.3f) << "the voice sounds";
        EXPECT_LE(worst, 1e-4f);
    }
}

// A voice on music still decoding in the background starts once the decode lands, at the position
// asked for, and its clock starts with it.
TEST(AudioMixer, StartWaitsForMusicDecodingInTheBackground) {
    const auto path = test::ScratchPath("awaited.wav");
    ASSERT_TRUE(test::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 48000));
    const auto clip = AudioClip::Open(path, AudioClip::Load::HeaderOnly, AudioClip::Storage::Compact);
    ASSERT_TRUE(clip);
    std::thread worker;
    ASSERT_TRUE(clip->LoadSampleDataInBackground(
        [&](std::function<void()> job) { worker = std::thread(std::move(job)); }));
    AudioMixer mixer;
    const auto id = mixer.Start(clip, 0.25, {});
    worker.join();
    ASSERT_TRUE(id.Valid());
    EXPECT_TRUE(clip->IsResident());
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.25);
    const std::vector<float> out = RenderFrames(mixer, 64);
    EXPECT_NEAR(out[2], test::SineSample(12001, 0, 48000, 441), 1e-4);
}

TEST(NullAudioDevice, PumpAdvancesTheMixerWhileOpen) {
    AudioMixer mixer;
    NullAudioDevice device;
    device.Pump(1);
    EXPECT_FALSE(device.IsOpen());
    ASSERT_TRUE(device.Open(mixer));
    for (int i = 0; i < 60; ++i)
        device.Pump(1.0 / 60);
    EXPECT_EQ(mixer.CursorFrames(), 48000);
    device.Close();
    device.Pump(1);
    EXPECT_EQ(mixer.CursorFrames(), 48000);
}

}  // namespace
}  // namespace sb
