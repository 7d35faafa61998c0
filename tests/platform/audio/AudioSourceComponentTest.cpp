/*
 * Runs an AudioSource inside a World, so that playback is driven by stepping world frames instead
 * of the mixer. The fixture installs the audio service, then gives an object a source with a 10 s
 * tone; 120 world frames come to 96000 mixer frames, or 2 s at 48 kHz. The last test builds its
 * own world without the service.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

std::shared_ptr<AudioClip> Tone(double seconds) {
    return AudioClip::FromSamples("tone", 1, 48000,
                                  std::vector<float>(static_cast<size_t>(seconds * 48000), 0.5f));
}

class AudioSourceComponent : public ::testing::Test {
protected:
    AudioSourceComponent() : audio(AudioService::Install(world)), object(world.CreateObject("music")) {
        source = &object.Add<AudioSource>();
        source->SetClip(Tone(10));
    }
    // Members are built in this order: the service and the object both need a finished world.
    World world;
    AudioService& audio;
    GameObject& object;
    AudioSource* source;
};

TEST_F(AudioSourceComponent, TheWorldFramesDriveTheMusicClock) {
    source->Play();
    world.StepFrames(120);
    EXPECT_EQ(audio.Mixer().CursorFrames(), 96000);
    EXPECT_EQ(source->Time(), 2.0);

    source->Pause();
    // The paused source ignores these 30 frames, so the 60 stepped after the resume take it from
    // 2.0 to 3.0.
    world.StepFrames(30);
    EXPECT_EQ(source->Time(), 2.0);
    EXPECT_TRUE(source->IsPaused());

    world.SetTimeScale(0);  // sound keeps real time, like the rest of the engine's unscaled clocks
    source->Play();
    world.StepFrames(60);
    EXPECT_EQ(source->Time(), 3.0);
}

TEST_F(AudioSourceComponent, DisablingOrDestroyingStopsTheSound) {
    source->Play();
    world.StepFrames(10);
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    {
        LogCapture log;
        source->Play();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled or inactive"));
        EXPECT_FALSE(source->IsPlaying());
    }
    object.SetActive(true);
    // A looping voice would not end by itself, so the zero count below comes from destroying the
    // object.
    source->SetLoop(true);
    source->Play();
    world.Destroy(object);
    world.StepFrames(2);
    EXPECT_EQ(audio.Mixer().VoicesInUse(), 0);
}

TEST(AudioSourceWithoutService, EveryCallIsALoggedNoOp) {
    World world;
    // Capturing starts before the source exists, so the single warning covers its creation, the
    // calls and all five frames.
    LogCapture log;
    AudioSource& source = world.CreateObject("lonely").Add<AudioSource>();
    source.SetClip(Tone(1));
    source.Play();
    world.StepFrames(5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no audio service"));
}

}  // namespace
}  // namespace sb
