#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/desktop/SdlAudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// SDL's "dummy" driver runs a real audio thread without a sound card, so the callback path is tested
// on any machine.
TEST(SdlAudioDeviceTest, StreamPullsBlocksFromTheMixer) {
    AudioMixer mixer;
    SdlAudioDevice device(256, "dummy");
    LogCapture log;
    ASSERT_TRUE(device.Open(mixer)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "48000 Hz stereo"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.CursorFrames() < 4 * 256 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(mixer.CursorFrames(), 4 * 256) << "the mixer's clock moves with the device";
    device.Pump(1.0 / 60.0);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    const int64_t stopped = mixer.CursorFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(mixer.CursorFrames(), stopped) << "no pull runs after Close";
}

TEST(SdlAudioDeviceTest, NoDeviceMeansOneClearLineAndASilentGame) {
    LogCapture log;
    World world;
    AudioService& audio =
        AudioService::Install(world, std::make_unique<SdlAudioDevice>(512, "no-such-driver"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the game runs silent"));
    // The service fell back to a silent device: the music clock still follows the frames.
    world.StepFrames(60);
    EXPECT_EQ(audio.Mixer().CursorFrames(), 48000);
}

}  // namespace
}  // namespace sb
