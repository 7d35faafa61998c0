// The sound device going away and coming back, on SDL's "dummy" driver (a real audio thread without a
// sound card) and its "disk" driver (which fails to open when its file cannot be written): the run's
// clock keeps the frame rate, the music keeps the run's place, and the desktop loop hands SDL's
// hot-plug events to the device.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "backends/desktop/DesktopLoop.h"
#include "backends/desktop/SdlAudioDevice.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sb {
namespace {

// A world on the real clock (the device's thread keeps real time), its music on an SDL device that
// only reopens when told a device was added.
class DeviceLoss : public ::testing::Test {
protected:
    void SetUp() override { Build("dummy"); }
    void TearDown() override { unsetenv("SDL_DISKAUDIOFILE"); }

    void Build(const char* driver) {
        world = std::make_unique<World>(std::make_unique<RealClock>());
        auto owned = std::make_unique<SdlAudioDevice>(512, driver, 1000.0);
        device = owned.get();
        audio = &AudioService::Install(*world, std::move(owned));
        runClock = &MusicClock::Install(*world);
        music = &world->CreateObject("music").Add<AudioSource>();
        music->SetClip(AudioClip::FromSamples("track", 1, 8000, std::vector<float>(8000 * 30, 0)));
        runClock->Follow(*music);
    }

    // Real frames of about 10 ms for `seconds`; returns the run's time summed over them and, through
    // `frames`, the frame time.
    double Run(double seconds, double* frames = nullptr, const std::function<void()>& step = {}) {
        double run = 0, frame = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (step)
                step();
            else
                world->Step();
            run += runClock->DeltaTime();
            frame += world->Time().unscaledDeltaTime;
        }
        if (frames) *frames = frame;
        return run;
    }

    std::unique_ptr<World> world;
    SdlAudioDevice* device = nullptr;
    AudioService* audio = nullptr;
    MusicClock* runClock = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(DeviceLoss, ARemovedDeviceLeavesTheRunOnTheFrameClockAndAReaddedOneResumesTheMusic) {
    ASSERT_TRUE(device->Streaming());
    world->Step();
    music->Play();
    Run(0.4);
    ASSERT_TRUE(runClock->FollowsMusic());

    LogCapture log;
    const double musicAtLoss = music->Time();
    device->OnOutputRemoved(device->DeviceId() + 1);
    EXPECT_TRUE(device->Streaming()) << "another device's removal is not ours";
    device->OnOutputRemoved(device->DeviceId());
    EXPECT_FALSE(device->Streaming());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "keeps time on the frame clock"));

    double frames = 0;
    const double run = Run(0.5, &frames);
    EXPECT_NEAR(run, frames, 0.03) << "the run's clock kept the frame rate";
    EXPECT_NEAR(music->Time() - musicAtLoss, frames, 0.05) << "the music went on with the frames";
    EXPECT_TRUE(runClock->FollowsMusic());
    EXPECT_EQ(log.Lines().size(), 1u) << "said once";

    device->OnOutputAdded();
    world->Step();
    EXPECT_TRUE(device->Streaming());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "the music goes on where the run is"));
    EXPECT_NEAR(music->Time(), runClock->Position(), 0.03) << "the music resumed at the run's position";
    const double before = runClock->Position();
    const double again = Run(0.4, &frames);
    EXPECT_NEAR(again, frames, 0.05);
    EXPECT_GT(runClock->Position(), before);
}

TEST_F(DeviceLoss, ADeviceThatFailsToOpenIsWaitedFor) {
    const std::filesystem::path dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "audio-disk";
    std::filesystem::create_directories(dir);
    setenv("SDL_DISKAUDIOFILE", (dir / "missing-folder" / "out.raw").c_str(), 1);
    LogCapture log;
    world.reset();
    Build("disk");
    EXPECT_TRUE(device->IsOpen());
    EXPECT_FALSE(device->Streaming());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device could be opened"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "playing silent")) << "the service kept the device";

    world->Step();
    music->Play();
    double frames = 0;
    const double run = Run(0.3, &frames);
    // Without a stream the mixer keeps the wall clock's time and the run follows that music, closing a
    // fraction of any gap a frame: on a loaded machine the frames and the wall clock part by a few
    // milliseconds over these 0.3 s (2.2 ms seen under the sanitizers, 11.9 ms on two cores with other
    // builds on the machine, 59 ms under the sanitizers with two test suites running at once). A
    // frozen or racing run is off by a good part of the 0.3 s.
    EXPECT_NEAR(run, frames, 0.1) << "without a device the run keeps the frame rate";
    EXPECT_NEAR(music->Time(), frames, 0.03);

    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    device->OnOutputAdded();
    world->Step();
    EXPECT_TRUE(device->Streaming());
    EXPECT_NEAR(music->Time(), runClock->Position(), 0.03);
}

TEST_F(DeviceLoss, TheDesktopLoopHandsHotPlugEventsToTheDevice) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display: ctest runs this program under xvfb-run";
    DesktopOptions options;
    options.windowWidth = 180;
    options.windowHeight = 320;
    options.hiddenWindow = true;
    std::string error;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Create(*world, options, error);
    ASSERT_TRUE(loop) << error;
    music->Play();
    Run(0.2, nullptr, [&] { loop->Frame(); });

    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.which = device->DeviceId();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    loop->Frame();
    EXPECT_FALSE(device->Streaming());
    double frames = 0;
    const double run = Run(0.2, &frames, [&] { loop->Frame(); });
    EXPECT_NEAR(run, frames, 0.03);

    e.type = SDL_AUDIODEVICEADDED;
    e.adevice.which = 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    loop->Frame();
    EXPECT_TRUE(device->Streaming());
    loop.reset();
}

}  // namespace
}  // namespace sb
