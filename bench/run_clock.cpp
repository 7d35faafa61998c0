// The run's clock's cost per frame: one MusicClock update (the mixer reading under its lock, the
// device's lead, the follower's arithmetic) with the music playing, on the headless device and on a
// device that stamps blocks on a timeline behind a lock and reads a steady clock, as the desktop one
// does; and the follower's arithmetic alone. Heap allocations are counted over the timed updates.
// Measure with: ./build/release/bench/bench_run_clock --benchmark_repetitions=5
//               --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "platform/audio/MusicFollower.h"
#include "platform/audio/PlaybackTimeline.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"

SB_DEFINE_ALLOCATION_HOOKS()

namespace {

using namespace sb;

// The desktop device's per-frame work without SDL: a locked timeline read against a steady clock.
class StampedDevice final : public IAudioDevice {
public:
    bool Open(AudioMixer& mixer) override {
        mixer_ = &mixer;
        std::lock_guard lock(mutex_);
        timeline_.Started(mixer.CursorFrames(), Now());
        return true;
    }
    void Close() override { mixer_ = nullptr; }
    bool IsOpen() const override { return mixer_ != nullptr; }
    void Pump(double seconds) override {
        // Stands in for the audio thread: the cursor moves in blocks.
        elapsed_ += seconds;
        while (elapsed_ >= 512.0 / 48000) {
            elapsed_ -= 512.0 / 48000;
            mixer_->Render(block_.data(), 512);
            std::lock_guard lock(mutex_);
            timeline_.Pulled(mixer_->CursorFrames(), Now());
        }
        mixer_->Collect();
    }
    double CursorLeadSeconds(int64_t cursor, double) const override {
        std::lock_guard lock(mutex_);
        return timeline_.LeadSeconds(cursor, Now());
    }
    double BlockSeconds() const override { return 512.0 / 48000; }

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    AudioMixer* mixer_ = nullptr;
    mutable std::mutex mutex_;
    PlaybackTimeline timeline_{48000, 512, 1024};
    std::vector<float> block_ = std::vector<float>(1024);
    double elapsed_ = 0;
};

void Update(benchmark::State& state, std::unique_ptr<IAudioDevice> device) {
    World world;
    AudioService::Install(world, std::move(device));
    MusicClock& clock = MusicClock::Install(world);
    AudioSource& music = world.CreateObject("music").Add<AudioSource>();
    music.SetClip(AudioClip::FromSamples("track", 2, 44100, std::vector<float>(44100 * 2 * 60, 0.1f)));
    clock.Follow(music);
    music.SetLoop(true);  // the benchmark outlasts any track
    music.Play();
    world.StepFrames(30);
    size_t allocations = 0;
    // The world is not stepped inside the loop (pausing the timer would cost more than the update):
    // the reading, the device's lead and the arithmetic are the same whether the cursor moved or not.
    test::AllocationCounter counter;
    for (auto _ : state) {
        clock.Update(world);
        benchmark::DoNotOptimize(clock.DeltaTime());
    }
    allocations = counter.Allocations();
    state.counters["allocations/update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["following"] = clock.FollowsMusic() ? 1 : 0;
}

void BM_MusicClockUpdateHeadless(benchmark::State& state) {
    Update(state, nullptr);
}
BENCHMARK(BM_MusicClockUpdateHeadless);

void BM_MusicClockUpdateStampedDevice(benchmark::State& state) {
    Update(state, std::make_unique<StampedDevice>());
}
BENCHMARK(BM_MusicClockUpdateStampedDevice);

void BM_MusicFollowerStep(benchmark::State& state) {
    MusicFollower follower;
    MusicReading reading;
    reading.playing = true;
    reading.voice = 1;
    for (auto _ : state) {
        reading.position += 1.0 / 60;
        reading.cursor += 800;
        reading.leadSeconds = -1.0 / 60;
        benchmark::DoNotOptimize(follower.Step(1.0 / 60, reading));
    }
}
BENCHMARK(BM_MusicFollowerStep);

}  // namespace

BENCHMARK_MAIN();
