// Timing of whole runs through the real program: the autoplay bot plays the shipped tracks one after
// another (a fresh data folder, so each win opens the next track) in the desktop window, where the
// music plays through SDL's audio stream on its own clock, or headless on the virtual clock. After
// every step of the world it compares:
//   - music vs scroll: the music the listener hears (the mixer's position of the track's voice, less
//     what the device holds and has not played yet) against the distance the track has scrolled
//     divided by its speed, at every frame in which both run. When the music is put (the run's start,
//     a resume or a seek) the scroll waits for its sound to reach the listener (the device's lead and
//     the player's offset) and stands still meanwhile; those frames, up to the first in which the
//     run's clock moves again, are counted apart ("start waits": how many, and the largest gap in
//     them), as they measure the way of the sound to the listener, not the two moving together;
//   - ball vs beat: at each landing on a platform, the heard music against the platform's beat (its
//     distance along the track divided by the speed); and the landing's own share of it, how far the
//     platform still was from the ball, in time, when the jump ended (PlayerMovement's statistic);
//   - trend: the least-squares slope of the signed music-vs-scroll gap over each run.
// And, for information, the process's memory over the whole of it: the peak resident set (the
// kernel's high-water mark) and, sampled every two seconds, the largest private part of it (what the
// process itself wrote or holds alone; the rest is shared code, on the desktop mostly Mesa's software
// rasteriser, libLLVM). The memory figures themselves are taken of the skybeat program (performance.md).
// It prints a table per track and one line per figure ("figure <key> <value> <unit> <op> <target>").
//
//   LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1600x24"
//       ./build/release/bench/bench_desktop_timing [--tracks N] [--headless] [--audio-buffer N]
//       [--window WxH] [--trace FILE.csv]
//
// Without SDL_AUDIODRIVER the "dummy" driver is used (the run measures SDL's clock, not a card's).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/Platform.h"
#include "gameplay/PlayerMovement.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

using namespace sb;

// One track's run, as the figures need it.
struct TrackTiming {
    std::string name;
    int64_t frames = 0;       // frames in which the music and the scroll both ran
    double seconds = 0;       // music heard over those frames
    double maxGap = 0;        // |heard music - travelled / speed|, seconds
    double sumGap = 0;        // signed, for the mean
    double maxLanding = 0;    // |heard music - the platform's beat| at a landing
    double maxBeatError = 0;  // PlayerMovement's own figure
    int32_t landings = 0;
    int32_t missed = 0;
    int64_t hardResyncs = 0;
    int64_t waitFrames = 0;  // frames the scroll stood waiting for the sound after a put
    double maxWaitGap = 0;
    double longestFrame = 0;  // of the frames compared
    // Least squares of the signed gap against the music's position.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;

    void AddGap(double music, double gap) {
        ++frames;
        maxGap = std::max(maxGap, std::fabs(gap));
        sumGap += gap;
        sx += music;
        sy += gap;
        sxx += music * music;
        sxy += music * gap;
    }
    // Seconds of gap per second of music.
    double Slope() const {
        const double n = static_cast<double>(frames);
        const double d = n * sxx - sx * sx;
        return frames > 2 && d > 0 ? (n * sxy - sx * sy) / d : 0.0;
    }
};

// The music the listener hears now: the voice's position at the mixer's cursor, less what the device
// holds ahead of the speaker (and the player's offset, which shifts the run on purpose).
struct Hearing {
    bool playing = false;
    double heard = 0;
    double lead = 0;
    uint64_t put = 0;   // the voice and its count of seeks and resumes: a change is a new put
    double placed = 0;  // where the music was put, seconds into the clip
};

Hearing HeardNow(World& world, const AudioSource& music) {
    Hearing h;
    AudioService* audio = world.Service<AudioService>();
    const MusicClock* clock = world.Service<MusicClock>();
    if (!audio) return h;
    const AudioMixer::VoiceTiming timing = audio->Mixer().Timing(music.Voice());
    h.playing = timing.playing;
    h.lead = audio->Device().CursorLeadSeconds(timing.cursor, 0) +
             (clock ? clock->OffsetMilliseconds() / 1000.0 : 0.0);
    h.heard = timing.position - h.lead * timing.pitch;
    h.put = (uint64_t{music.Voice().serial} << 32) | timing.jumps;
    h.placed = timing.placed;
    return h;
}

// Kilobytes of the line `key` in a /proc file (0 when it is not there).
long ProcKiB(const char* file, const char* key) {
    std::FILE* f = std::fopen(file, "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) {
            kib = std::atol(line + n);
            break;
        }
    std::fclose(f);
    return kib;
}

long PrivateKiB() {
    return ProcKiB("/proc/self/smaps_rollup", "Private_Clean:") +
           ProcKiB("/proc/self/smaps_rollup", "Private_Dirty:");
}

class TimingWatch {
public:
    // `atFrameStart`: the heard music is read just before the step, where the run's clock reads it (a
    // device on its own clock); otherwise just after (the headless device renders the frame's time in
    // the step, so the music the frame stands for is there once it ran).
    TimingWatch(bool atFrameStart, std::FILE* trace) : atFrameStart_(atFrameStart), trace_(trace) {
        if (trace_)
            std::fprintf(trace_, "wall,frame_s,run_s,heard_s,lead_s,travelled_s,gap_ms,follower_gap_ms\n");
    }

    void BeforeStep(World& world) {
        const LevelConfig* level = LevelConfig::Instance();
        const AudioSource* music = level ? level->Music() : nullptr;
        before_ = music ? HeardNow(world, *music) : Hearing{};
    }

    bool AfterStep(World& world) {
        if (world.Time().frameCount % 120 == 0) peakPrivateKiB_ = std::max(peakPrivateKiB_, PrivateKiB());
        LevelConfig* level = LevelConfig::Instance();
        PlayerMovement* ball = world.FindFirst<PlayerMovement>();
        MusicClock* clock = world.Service<MusicClock>();
        if (!level || !ball) return true;
        const AudioSource* music = level->Music();
        const LevelMovement* movement = level->Owner().Find<LevelMovement>();
        if (!music || !movement || movement->Speed <= 0) return true;
        if (&level->Owner() != levelObject_) {  // a new level scene: a new run
            levelObject_ = &level->Owner();
            runs_.emplace_back();
            const LevelsSystem* levels = LevelsSystem::Instance();
            runs_.back().name =
                levels && levels->CurrentLevelDataset() ? levels->CurrentLevelDataset()->SongName : "?";
            landed_ = 0;
            hasTarget_ = false;
            baseResyncs_ = clock ? clock->Follower().HardResyncs() : 0;
        }
        TrackTiming& run = runs_.back();
        const double speed = movement->Speed;
        const double rootZ = level->GetTransform().Position().z;
        const Hearing now = atFrameStart_ ? before_ : HeardNow(world, *music);
        const bool playing = now.playing && music->IsPlaying();
        const PlayerMovement::Landings& stats = ball->Stats();
        const int32_t landed = stats.perfect + stats.great;
        if (playing && landed > landed_ && hasTarget_)
            run.maxLanding = std::max(run.maxLanding, std::fabs(now.heard - targetBeat_));
        landed_ = landed;
        run.landings = landed;
        run.missed = stats.missed;
        run.maxBeatError = stats.maxBeatErrorSeconds;
        if (clock) run.hardResyncs = clock->Follower().HardResyncs() - baseResyncs_;
        if (playing && now.put != lastPut_) {
            lastPut_ = now.put;
            waiting_ = true;
        }
        if (waiting_ && clock && clock->DeltaTime() > 0) waiting_ = false;
        if (playing && movement->IsMoving() && waiting_) {
            ++run.waitFrames;
            // Before the put sound arrives the listener hears nothing of it: the music stands at the put.
            run.maxWaitGap =
                std::max(run.maxWaitGap, std::fabs(std::max(now.heard, now.placed) - (-rootZ / speed)));
        } else if (playing && movement->IsMoving()) {
            run.longestFrame =
                std::max(run.longestFrame, static_cast<double>(world.Time().unscaledDeltaTime));
            const double travelled = -rootZ / speed;
            run.AddGap(now.heard, now.heard - travelled);
            run.seconds = now.heard;
            if (trace_)
                std::fprintf(trace_, "%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.3f,%.3f\n",
                             world.Time().realtimeSinceStartup, world.Time().unscaledDeltaTime,
                             clock ? clock->DeltaTime() : 0.0, now.heard, now.lead, travelled,
                             (now.heard - travelled) * 1e3, clock ? clock->GapSeconds() * 1e3 : 0.0);
        }
        // The platform the ball is on its way to, for the next landing.
        hasTarget_ = false;
        if (const Platform* next = ball->NextPlatform()) {
            hasTarget_ = true;
            targetBeat_ = (next->GetTransform().Position().z - rootZ) / speed;
        }
        return true;
    }

    const std::vector<TrackTiming>& Runs() const { return runs_; }
    long PeakPrivateKiB() const { return std::max(peakPrivateKiB_, PrivateKiB()); }

private:
    long peakPrivateKiB_ = 0;
    bool atFrameStart_;
    std::FILE* trace_;
    Hearing before_;
    const GameObject* levelObject_ = nullptr;
    std::vector<TrackTiming> runs_;
    int32_t landed_ = 0;
    bool hasTarget_ = false;
    double targetBeat_ = 0;
    int64_t baseResyncs_ = 0;
    uint64_t lastPut_ = 0;
    bool waiting_ = false;
};

void Figure(const std::string& key, double value, const char* unit, const char* op, double target) {
    std::printf("figure %s %.2f %s %s %g\n", key.c_str(), value, unit, op, target);
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: bench_desktop_timing [--tracks N (1..8)] [--headless] [--audio-buffer N] [--window WxH] "
        "[--trace FILE.csv]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    TuneProcessAllocator();  // as the program's main does
    int tracks = 8;
    bool headless = false;
    int buffer = 512;
    int width = 720, height = 1280;
    const char* tracePath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tracks" && i + 1 < argc)
            tracks = std::atoi(argv[++i]);
        else if (a == "--audio-buffer" && i + 1 < argc)
            buffer = std::atoi(argv[++i]);
        else if (a == "--trace" && i + 1 < argc)
            tracePath = argv[++i];
        else if (a == "--window" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (a == "--headless")
            headless = true;
        else
            return Usage();
    }
    if (tracks < 1 || tracks > 8 || buffer < 64) return Usage();
    if (!headless && !std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "bench_desktop_timing: no display (run it under xvfb-run, or pass --headless)\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const auto data = std::filesystem::temp_directory_path() /
                      ("skybeat-desktop-timing-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(data);
    CommandLine options;
    options.headless = headless;
    options.autoplay = true;
    options.runs = tracks;
    options.seed = 1;
    options.seedGiven = true;
    options.windowWidth = width;
    options.windowHeight = height;
    options.audioBuffer = buffer;
    options.audioOffsetMs = 0;
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;

    std::FILE* trace = tracePath ? std::fopen(tracePath, "w") : nullptr;
    TimingWatch watch(!headless, trace);
    RunWatch hooks;
    hooks.beforeStep = [&watch](World& w) { watch.BeforeStep(w); };
    hooks.afterStep = [&watch](World& w) { return watch.AfterStep(w); };
    const int code = RunProgram(options, hooks);
    if (trace) std::fclose(trace);
    std::filesystem::remove_all(data);

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf("\n%s, %s audio, %d-frame buffer\n", headless ? "headless" : "desktop",
                headless ? "virtual" : driver, buffer);
    std::printf("%-20s %7s %8s %6s %14s %16s %12s %12s %9s\n", "track", "music s", "frames", "landed",
                "beat error ms", "landing-beat ms", "music-scroll", "slope ms/min", "resyncs");
    double maxGap = 0, maxLanding = 0, maxBeat = 0, maxSlope = 0;
    int32_t missed = 0;
    for (const TrackTiming& r : watch.Runs()) {
        if (r.frames == 0) continue;
        std::printf("%-20s %7.1f %8lld %6d %14.2f %16.2f %12.2f %12.3f %9lld\n", r.name.c_str(), r.seconds,
                    static_cast<long long>(r.frames), r.landings, r.maxBeatError * 1e3, r.maxLanding * 1e3,
                    r.maxGap * 1e3, r.Slope() * 6e4, static_cast<long long>(r.hardResyncs));
        maxGap = std::max(maxGap, r.maxGap);
        maxLanding = std::max(maxLanding, r.maxLanding);
        maxBeat = std::max(maxBeat, r.maxBeatError);
        maxSlope = std::max(maxSlope, std::fabs(r.Slope()));
        missed += r.missed;
    }
    const std::string prefix = headless ? "headless." : "desktop.";
    int64_t waitFrames = 0;
    double maxWaitGap = 0, longestFrame = 0;
    for (const TrackTiming& r : watch.Runs()) {
        waitFrames += r.waitFrames;
        maxWaitGap = std::max(maxWaitGap, r.maxWaitGap);
        longestFrame = std::max(longestFrame, r.longestFrame);
    }
    Figure(prefix + "music_scroll_max_ms", maxGap * 1e3, "ms", "<=", 5);
    Figure(prefix + "music_scroll_slope_ms_per_min", maxSlope * 6e4, "ms/min", "<=", 0.5);
    // The frames between a put and its sound's arrival, with the music standing at the put meanwhile.
    Figure(prefix + "music_scroll_start_wait_max_ms", maxWaitGap * 1e3, "ms", "<=", 5);
    Figure(prefix + "landing_vs_beat_max_ms", maxLanding * 1e3, "ms", "<=", 8.4);
    Figure(prefix + "jump_end_beat_error_max_ms", maxBeat * 1e3, "ms", "<=", 8.4);
    const auto timed = std::count_if(watch.Runs().begin(), watch.Runs().end(),
                                     [](const TrackTiming& r) { return r.frames > 0; });
    Figure(prefix + "timed_tracks", static_cast<double>(timed), "tracks", ">=", tracks);
    const double peakMb = ProcKiB("/proc/self/status", "VmHWM:") / 1024.0;
    const double privateMb = watch.PeakPrivateKiB() / 1024.0;
    std::printf("memory: peak resident %.1f MiB, largest private part %.1f MiB\n", peakMb, privateMb);
    // A jump ends in the frame nearest its beat, so its error is up to half the frame it ends in.
    std::printf("longest frame while the music played: %.1f ms\n", longestFrame * 1e3);
    std::printf(
        "start waits: %lld frames in all in which the scroll stood for the sound to arrive, "
        "largest gap in them %.2f ms\n",
        static_cast<long long>(waitFrames), maxWaitGap * 1e3);
    if (missed > 0) std::printf("missed landings: %d\n", missed);
    return code;
}
