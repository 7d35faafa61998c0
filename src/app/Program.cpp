#include "app/Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>

#include "app/AutoplayDriver.h"
#include "app/CatalogueTrackNumber.h"
#include "app/DeveloperCheats.h"
#include "app/DeveloperScreens.h"
#include "app/EngineServices.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "backends/headless/HeadlessLoop.h"
#include "content/GameContent.h"
#include "content/RunScreenTemplates.h"
#include "gameplay/LevelDataset.h"
#include "levels/LevelsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiSystem.h"
#include "services/AudioOffsetSetting.h"
#include "toolkit/TarnGamesLoger.h"
#ifdef SKYBEAT_HAS_DESKTOP
#include "backends/desktop/DesktopLoop.h"
#include "backends/desktop/DesktopUrlOpener.h"
#include "backends/desktop/SdlAudioDevice.h"
#endif
#ifdef SKYBEAT_HAS_WEB
#include "backends/web/WebAudioDevice.h"
#include "backends/web/WebLoop.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/MainMenuScreen.h"
#endif

namespace sb {
namespace {

bool DisplayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

uint64_t SeedFor(const CommandLine& options) {
    if (options.seedGiven) return options.seed;
    return static_cast<uint64_t>(std::time(nullptr));
}

// SIGINT / SIGTERM ask the loop to end, so the exit stays clean and the progress is saved.
volatile std::sig_atomic_t g_stopRequested = 0;
extern "C" void OnStopSignal(int) {
    g_stopRequested = 1;
}

void InstallStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

// The local advertising, analytics, remote-configuration and attribution services; adverts take their
// time and draw an overlay in the window and the browser, and play out at once headless.
void InstallSdk(World& world, const CommandLine& options, bool headless) {
    LocalSdkOptions sdk;
    sdk.dataDirectory = options.dataDir;
    sdk.ads = headless ? AdSimulatorOptions::Headless() : AdSimulatorOptions::Desktop();
    // The bot taps no advert's close button: in a window it watches each advert to its end.
    if (options.autoplay) sdk.ads.autoClose = true;
    sdk.ads.mode = options.ads;
    InstallLocalSdk(world, sdk);
}

// False when the options name no track of the catalogue (said in one line; the caller exits with 2).
bool StartGame(World& world, const CommandLine& options, AssetWorker::Mode loading) {
    // The UI's faces come from the assets folder in use, not from the working directory.
    if (!options.assetsDir.empty())
        UiSystem::Of(world).Fonts().SetFontsFolder(std::filesystem::path(options.assetsDir) / "fonts");
    GameContentOptions content;
    content.assetsDirectory = options.assetsDir;
    content.dataDirectory = options.dataDir;
    content.loading = loading;
    RegisterGameScenes(world, content);
    if (options.cheats) InstallDeveloperCheats(world, options.cheatsOpen);
    AudioOffsetSetting::Apply(world, options.audioOffsetMs);  // the preferences are open now
    if (!options.openScreen.empty()) OpenScreenWhenReady(world, options.openScreen);
    std::string track = options.track;
    if (options.trackIndex > 0) {
        std::string error;
        auto guid = CatalogueTrackGuid(world, options.trackIndex, error);
        if (!guid) {
            std::fprintf(stderr, "skybeat: %s\n", error.c_str());
            return false;
        }
        track = *guid;
    }
    if (!track.empty())
        if (auto* prefs = world.Service<PreferencesService>())
            prefs->Store().SetString(LevelsSystem::kSelectedLevelKey, track);  // as the tracks list does
    return true;
}

// A clean exit saves the player's progress (nothing saves it behind the game's back). A failure was
// already said by the store, once however many saves failed; the exit code tells it too.
bool SaveProgress(World& world) {
    auto* prefs = world.Service<PreferencesService>();
    if (!prefs || !prefs->Store().HasUnsavedChanges()) return true;
    return prefs->Store().Save();
}

// The bot's side of an autoplay run on either backend: its touches before each step, and after each
// step the finished runs printed and the end decided (options.runs runs, then back at the menu).
class AutoplaySession {
public:
    explicit AutoplaySession(const CommandLine& options)
        : options_(options),
          bot_(options.autoplayHuman ? AutoplaySkill::Human : AutoplaySkill::Perfect, SeedFor(options)) {}

    void BeforeStep(World& world) { bot_.BeforeFrame(world); }

    // False once the program should end.
    bool AfterStep(World& world) {
        if (g_stopRequested) return false;
        if (const LevelsSystem* levels = LevelsSystem::Instance(); levels && !levels->Failure().empty()) {
            failed_ = true;
            return false;
        }
        if (auto done = bot_.AfterFrame(world)) {
            ++runs_;
            const std::string line = options_.json ? AutoplayJson(*done) : AutoplaySummaryLine(*done);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        return runs_ < options_.runs || !bot_.AtMainMenu(world);
    }

    // The exit code once the loop ended after `frames` frames. A loop ended by the screenshot it was
    // asked for ended as asked, however many runs were played by then.
    int Finish(World& world, int64_t frames, bool endedByScreenshot = false) {
        if (failed_) std::printf("%s\n", GameSummaryLine(world).c_str());
        if (endedByScreenshot && runs_ < options_.runs)
            Log::Info("autoplay: the screenshot ended the program after " + std::to_string(runs_) + " of " +
                      std::to_string(options_.runs) + " runs");
        if (runs_ < options_.runs && !g_stopRequested && !endedByScreenshot) {
            Log::Error("autoplay: stopped after " + std::to_string(runs_) + " of " +
                       std::to_string(options_.runs) + " runs after " + std::to_string(frames) + " frames" +
                       (world.QuitRequested() ? ", the game quit" : "") + " (" + GameSummaryLine(world) +
                       ")");
            failed_ = true;
        }
        bool saved = SaveProgress(world);
        return failed_ ? 1 : (saved ? 0 : 1);
    }

private:
    const CommandLine& options_;
    AutoplayBot bot_;
    int runs_ = 0;
    bool failed_ = false;
};

// The bot plays options.runs runs, printing each; ends once the last run's flow is back at the menu.
int RunAutoplay(World& world, VirtualClock& clock, const CommandLine& options, const RunWatch& watch) {
    AutoplaySession session(options);
    HeadlessOptions run;
    // Each run is a few minutes of game time at most; a stuck flow ends the program with an error.
    run.maxFrames = options.frames >= 0 ? options.frames : int64_t(60) * 60 * 10 * options.runs;
    run.beforeFrame = [&](World& w) {
        session.BeforeStep(w);
        if (watch.beforeStep) watch.beforeStep(w);
    };
    run.afterFrame = [&](World& w) {
        const bool watched = !watch.afterStep || watch.afterStep(w);
        if (watch.afterFrame) watch.afterFrame(w);
        return session.AfterStep(w) && watched;
    };
    HeadlessLoop loop(world, clock);
    const int64_t frames = loop.Run(run);
    return session.Finish(world, frames);
}

int RunHeadless(const CommandLine& options, const RunWatch& watch) {
    auto clock = std::make_unique<VirtualClock>();
    VirtualClock& clockRef = *clock;
    const uint64_t seed = SeedFor(options);
    World world(std::move(clock), seed);
    world.Input().SetScreen(1080, 1920);
    InstallEngineServices(world, nullptr);
    InstallSdk(world, options, /*headless=*/true);
    // Every finished run is kept as a replay; the loop's fixed step is the clock it records.
    ReplayRecorder recorder(
        {options.dataDir, seed, ReplayClock::Virtual, HeadlessOptions{}.frameSeconds, options.ads});
    // Loads run inside the frame's pump, so a headless run is the same frame for frame.
    if (!StartGame(world, options, AssetWorker::Mode::Inline)) return 2;
    recorder.Attach(world);
    struct FinishRecording {
        ReplayRecorder& r;
        ~FinishRecording() { r.Finish(); }
    } finishRecording{recorder};
    if (options.autoplay) return RunAutoplay(world, clockRef, options, watch);
    HeadlessOptions run;
    run.beforeFrame = watch.beforeStep;
    run.maxFrames = options.frames >= 0 ? options.frames : 60 * 60 * 10;  // ten minutes of game time at most
    // Until the run itself is playable headless, a run without --frames ends once start-up is over:
    // the level scene has been up for two seconds, or start-up stopped with its message.
    int64_t levelFrames = 0;
    bool failed = false;
    run.afterFrame = [&](World& w) {
        if (g_stopRequested) return false;
        const bool watched = !watch.afterStep || watch.afterStep(w);
        if (watch.afterFrame) watch.afterFrame(w);
        if (!watched) return false;
        if (const LevelsSystem* levels = LevelsSystem::Instance(); levels && !levels->Failure().empty()) {
            failed = true;
            return options.frames >= 0;
        }
        if (w.ActiveSceneIndex() == LevelsSystem::kLevelSceneIndex) ++levelFrames;
        return options.frames >= 0 || levelFrames < 120;
    };
    HeadlessLoop loop(world, clockRef);
    int64_t frames = loop.Run(run);
    std::printf("%s\n", GameSummaryLine(world).c_str());
    std::printf("headless: ran %lld frames (%.1f s of game time)\n", static_cast<long long>(frames),
                world.Time().time);
    bool saved = SaveProgress(world);
    return failed ? 1 : (saved ? 0 : 1);
}

#ifdef SKYBEAT_HAS_DESKTOP
// How long the desktop's start may step the world before its window opens, waiting for the track and
// its music.
constexpr double kTrackChoiceSeconds = 0.25;

// The start-up has chosen its track and its music has arrived (its header read; the samples decode in
// the background), or it has stopped with its message. The loading sequence times its wait from the
// music's arrival as the world sees it, so the window is opened only after it: a world not stepped
// while the window opens would see the music late and count the window's opening as the music's load.
bool TrackMusicArrived(World&) {
    const LevelsSystem* levels = LevelsSystem::Instance();
    if (!levels || !levels->Failure().empty()) return true;
    const auto& track = levels->CurrentLevelDataset();
    return track && track->PersistentAudio();
}

// Draws the main menu's processor-drawn pictures into the screen kit's caches, one a frame, while the
// loading sequence waits, so the menu's first build finds them drawn. (They are left to the UI atlas to
// place when first drawn: placed ahead of the menu's glyph pages they packed into one more layer.)
class MenuPicturesAhead {
public:
    void Frame(World& world) {
        if (next_ < MainMenuPictureCount()) DrawMainMenuPicture(world, next_++);
    }

private:
    size_t next_ = 0;
};

int RunDesktop(const CommandLine& options, const RunWatch& watch) {
    const uint64_t seed = SeedFor(options);
    World world(std::make_unique<RealClock>(), seed);
    DesktopOptions desktop;
    desktop.windowWidth = options.windowWidth;
    desktop.windowHeight = options.windowHeight;
    if (!options.dataDir.empty())
        desktop.windowSizeFile =
            (std::filesystem::path(options.dataDir) / WindowSizeFile::kFileName).string();
    desktop.fullscreen = options.fullscreen;
    desktop.audioBufferFrames = options.audioBuffer;
    desktop.screenshotPath = options.screenshot;
    desktop.screenshotAfterSeconds = options.screenshotAfter;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Prepare(world, desktop);
    InstallEngineServices(world, std::make_unique<SdlAudioDevice>(options.audioBuffer));
    InstallSdk(world, options, /*headless=*/false);
    DesktopUrlOpener::Install(world);
    // The window's clock is the device's: the recorder keeps every frame's step.
    ReplayRecorder recorder({options.dataDir, seed, ReplayClock::Device, 0, options.ads, true});
    if (!StartGame(world, options, AssetWorker::Mode::Thread)) return 2;
    recorder.Attach(world);
    std::optional<AutoplaySession> autoplay;
    if (options.autoplay) autoplay.emplace(options);
    DesktopFrameHooks hooks;
    hooks.beforeStep = [&](World& w) {
        if (autoplay) autoplay->BeforeStep(w);
        if (watch.beforeStep) watch.beforeStep(w);
    };
    MenuPicturesAhead menuPictures;
    bool opened = false;
    hooks.afterStep = [&](World& w) {
        const bool watched = !watch.afterStep || watch.afterStep(w);
        if (opened) menuPictures.Frame(w);
        return (!autoplay || autoplay->AfterStep(w)) && watched;
    };
    hooks.afterSwap = watch.afterFrame;
    loop->SetFrameHooks(std::move(hooks));
    // The loading screen's first steps run before the window opens: they choose the track and load its
    // music (the header: milliseconds), so the window, its GL context and the first frames (0.1-0.15 s with a
    // software rasteriser) come while the loading sequence's own waits run instead of before them.
    const bool going = loop->StepBeforeOpen(TrackMusicArrived, kTrackChoiceSeconds);
    std::string error;
    if (!loop->Open(error)) {
        Log::Error("desktop: " + error + " (--headless plays without a window)");
        return 1;
    }
    opened = true;
    int code = going ? loop->Run(options.frames) : 0;
    recorder.Finish();
    Log::Info(GameSummaryLine(world));
    if (autoplay) {
        const int played = autoplay->Finish(world, loop->Frames(), loop->ScreenshotTaken());
        return code != 0 ? code : played;
    }
    if (!SaveProgress(world) && code == 0) code = 1;
    return code;
}
#endif

#ifdef SKYBEAT_HAS_WEB
// The program's part of each frame in the browser: each showing of the main menu with the game's
// summary line (the first: the page is interactive, as a headless run prints it at its end), the bot
// with --autoplay (the player's own tap starts each run: the browser lets the sound start only on a
// touch), each finished run's summary line, and the save when the page goes.
class WebSession final : public WebFrameHooks {
public:
    explicit WebSession(const CommandLine& options) : json_(options.json) {
        if (!options.autoplay) return;
        bot_.emplace(options.autoplayHuman ? AutoplaySkill::Human : AutoplaySkill::Perfect, SeedFor(options));
        bot_->LeaveStartToPlayer();
    }

    void BeforeStep(World& w) override {
        if (bot_ && menuShown_) bot_->BeforeFrame(w);
    }

    void AfterStep(World& w) override {
        const LevelsSystem* levels = LevelsSystem::Instance();
        const bool failed = levels && !levels->Failure().empty();
        const bool menu = !failed && MainMenuShown(w);
        if ((menu && !menuUp_) || (failed && !menuShown_)) {
            // Each showing of the menu is said with the game's state (the first: start-up is over).
            if (menu) std::printf("main menu: up\n");
            std::printf("%s\n", GameSummaryLine(w).c_str());
            std::fflush(stdout);
            if (menu && !menuShown_) WebLoop::AnnounceInteractive();
            menuShown_ = true;
        }
        menuUp_ = menu;
        if (!bot_ || !menuShown_) return;
        if (auto done = bot_->AfterFrame(w)) {
            const std::string line = json_ ? AutoplayJson(*done) : AutoplaySummaryLine(*done);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }

    void Save(World& w) override { SaveProgress(w); }

private:
    static bool MainMenuShown(World& w) {
        UiScreenManager* screens = UiScreenManager::Instance(w);
        auto* menu = screens ? screens->GetActiveScreen<MainMenuScreen>(MainMenuScreen::kKey) : nullptr;
        return menu && menu->IsActive();
    }

    bool json_;
    bool menuShown_ = false;  // once: start-up is over
    bool menuUp_ = false;     // the menu is up now
    std::optional<AutoplayBot> bot_;
};

// The browser run: the loop belongs to the page once started, so this returns at once (the page stays
// alive).
int RunWeb(const CommandLine& options) {
    // The bot plays on the fixed step it has headless, however fast the browser draws.
    std::unique_ptr<IClock> clock;
    if (options.autoplay)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<RealClock>();
    auto world = std::make_unique<World>(std::move(clock), SeedFor(options));
    std::string error;
    std::unique_ptr<WebLoop> loop = WebLoop::Create(
        std::move(world), options.dataDir + "/" + std::string(PreferencesStore::kFileName), error);
    if (!loop) {
        Log::Error("web: " + error);
        return 1;
    }
    World& w = loop->GetWorld();
    InstallEngineServices(w, std::make_unique<WebAudioDevice>());
    // The same local services as the window's: adverts that take their time and draw their overlay
    // (the banner strip, the rewarded and interstitial screens), analytics and remote configuration
    // in the page's data folder.
    InstallSdk(w, options, /*headless=*/false);
    // Loads run inside the frame's pump: the page has no worker threads.
    if (!StartGame(w, options, AssetWorker::Mode::Inline)) return 2;
    loop->SetHooks(std::make_unique<WebSession>(options));
    if (options.autoplay) loop->StepFixed(1.0 / 60.0);
    WebLoop::Start(std::move(loop), options.frames);
    return 0;
}
#endif

// A replay's playback: a world on a virtual clock taking the recorded steps, the game installed over
// the player's scratch folder, silent (the music clock follows the frames, as it did headless). In the
// window the frames are paced at the recorded steps; headless they run as fast as the CPU allows.
int RunReplay(const CommandLine& options, bool headless) {
    ReplayPlayer player;
    std::string error;
    if (!player.Open(options, error)) {
        Log::Error(error);
        return 1;
    }
    const CommandLine play = player.Options();
    auto clock = std::make_unique<VirtualClock>();
    VirtualClock& clockRef = *clock;
    World world(std::move(clock), player.Seed());
    world.Input().SetScreen(1080, 1920);
#ifdef SKYBEAT_HAS_DESKTOP
    std::unique_ptr<DesktopLoop> window;
    if (!headless) {
        DesktopOptions desktop;
        desktop.windowWidth = options.windowWidth;
        desktop.windowHeight = options.windowHeight;
        desktop.fullscreen = options.fullscreen;
        window = DesktopLoop::Create(world, desktop, error);
        if (!window) {
            Log::Error("desktop: " + error + " (--headless plays the replay without a window)");
            return 1;
        }
    }
#else
    headless = true;
#endif
    InstallEngineServices(world, nullptr);
    InstallSdk(world, play, /*headless=*/!player.Recorded().desktopAdverts);
    if (!StartGame(world, play, AssetWorker::Mode::Inline)) return 2;
    player.Attach(world, clockRef);
    if (headless) {
        HeadlessOptions run;
        run.frameSeconds = 0;  // the player advances the clock by the recorded step
        run.maxFrames = player.Recorded().lastFrame;
        run.afterFrame = [&](World& w) { return !g_stopRequested && player.AfterFrame(w); };
        HeadlessLoop loop(world, clockRef);
        loop.Run(run);
    }
#ifdef SKYBEAT_HAS_DESKTOP
    else {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(clockRef.Now()));
            std::this_thread::sleep_until(due);
            if (!window->Frame() || g_stopRequested || !player.AfterFrame(world)) break;
        }
    }
#endif
    return player.Finish(world);
}

}  // namespace

void TuneProcessAllocator() {
#ifdef __GLIBC__
    // A track's decoded music is one block of about 30 MB, freed when the next track's arrives. glibc
    // raises its mmap threshold to the size of the last such block freed, so from the third track on
    // the music came from the heap, where a freed block stays resident: one track's music (29 MB) more
    // for the rest of the process. A fixed threshold keeps large blocks mapped, and unmapped when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

int RunProgram(const CommandLine& options, const RunWatch& watch) {
    bool headless = options.headless || !DisplayPresent();
#ifndef SKYBEAT_HAS_DESKTOP
    headless = true;
#endif
    if (headless && !options.screenshot.empty()) {
        // Reporting success without the picture would hide the failure from a script.
        Log::Error(options.headless
                       ? "--screenshot needs a window and cannot be combined with --headless"
                       : "--screenshot needs a window: no display was found (or the build has none)");
        return 2;
    }
#ifdef SKYBEAT_HAS_WEB
    if (!options.headless) return RunWeb(options);
#endif
    if (!options.headless && headless) Log::Info("no display: running headless");
    TarnGamesLoger::SetPrinting(options.sdkLog);
    InstallStopSignals();
    if (!options.replayFile.empty()) return RunReplay(options, headless);
    if (headless) return RunHeadless(options, watch);
#ifdef SKYBEAT_HAS_DESKTOP
    return RunDesktop(options, watch);
#else
    return RunHeadless(options, watch);
#endif
}

}  // namespace sb
