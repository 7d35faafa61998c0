#include "app/Program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AutoplayDriver.h"
#include "app/CatalogueTrackNumber.h"
#include "app/DeveloperCheats.h"
#include "app/DeveloperScreens.h"
#include "app/EngineServices.h"
#include "backends/headless/HeadlessLoop.h"
#include "content/GameContent.h"
#include "levels/LevelsSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/sdk/LocalSdk.h"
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
// time and draw an overlay on the desktop, and play out at once headless.
void InstallSdk(World& world, const CommandLine& options, bool headless) {
    LocalSdkOptions sdk;
    sdk.dataDirectory = options.dataDir;
    sdk.ads = headless ? AdSimulatorOptions::Headless() : AdSimulatorOptions::Desktop();
    sdk.ads.mode = options.ads;
    InstallLocalSdk(world, sdk);
}

// False when the options name no track of the catalogue (said in one line; the caller exits with 2).
bool StartGame(World& world, const CommandLine& options, AssetWorker::Mode loading) {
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

// The bot plays options.runs runs, printing each; ends once the last run's flow is back at the menu.
int RunAutoplay(World& world, VirtualClock& clock, const CommandLine& options) {
    AutoplayBot bot(options.autoplayHuman ? AutoplaySkill::Human : AutoplaySkill::Perfect, SeedFor(options));
    int runs = 0;
    bool failed = false;
    HeadlessOptions run;
    // Each run is a few minutes of game time at most; a stuck flow ends the program with an error.
    run.maxFrames = options.frames >= 0 ? options.frames : int64_t(60) * 60 * 10 * options.runs;
    run.beforeFrame = [&](World& w) { bot.BeforeFrame(w); };
    run.afterFrame = [&](World& w) {
        if (g_stopRequested) return false;
        if (const LevelsSystem* levels = LevelsSystem::Instance(); levels && !levels->Failure().empty()) {
            failed = true;
            return false;
        }
        if (auto done = bot.AfterFrame(w)) {
            ++runs;
            const std::string line = options.json ? AutoplayJson(*done) : AutoplaySummaryLine(*done);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        return runs < options.runs || !bot.AtMainMenu(w);
    };
    HeadlessLoop loop(world, clock);
    const int64_t frames = loop.Run(run);
    if (failed) std::printf("%s\n", GameSummaryLine(world).c_str());
    if (runs < options.runs && !g_stopRequested) {
        Log::Error("autoplay: stopped after " + std::to_string(runs) + " of " + std::to_string(options.runs) +
                   " runs after " + std::to_string(frames) + " frames" +
                   (world.QuitRequested() ? ", the game quit" : "") + " (" + GameSummaryLine(world) + ")");
        failed = true;
    }
    bool saved = SaveProgress(world);
    return failed ? 1 : (saved ? 0 : 1);
}

int RunHeadless(const CommandLine& options) {
    auto clock = std::make_unique<VirtualClock>();
    VirtualClock& clockRef = *clock;
    World world(std::move(clock), SeedFor(options));
    world.Input().SetScreen(1080, 1920);
    InstallEngineServices(world, nullptr);
    InstallSdk(world, options, /*headless=*/true);
    // Loads run inside the frame's pump, so a headless run is the same frame for frame.
    if (!StartGame(world, options, AssetWorker::Mode::Inline)) return 2;
    if (options.autoplay) return RunAutoplay(world, clockRef, options);
    HeadlessOptions run;
    run.maxFrames = options.frames >= 0 ? options.frames : 60 * 60 * 10;  // ten minutes of game time at most
    // Until the run itself is playable headless, a run without --frames ends once start-up is over:
    // the level scene has been up for two seconds, or start-up stopped with its message.
    int64_t levelFrames = 0;
    bool failed = false;
    run.afterFrame = [&](World& w) {
        if (g_stopRequested) return false;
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
int RunDesktop(const CommandLine& options) {
    World world(std::make_unique<RealClock>(), SeedFor(options));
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
    std::string error;
    std::unique_ptr<DesktopLoop> loop = DesktopLoop::Create(world, desktop, error);
    if (!loop) {
        Log::Error("desktop: " + error + " (--headless plays without a window)");
        return 1;
    }
    InstallEngineServices(world, std::make_unique<SdlAudioDevice>(options.audioBuffer));
    InstallSdk(world, options, /*headless=*/false);
    DesktopUrlOpener::Install(world);
    if (!StartGame(world, options, AssetWorker::Mode::Thread)) return 2;
    int code = loop->Run(options.frames);
    Log::Info(GameSummaryLine(world));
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
    // Loads run inside the frame's pump: the page has no worker threads.
    if (!StartGame(w, options, AssetWorker::Mode::Inline)) return 2;
    loop->SetHooks(std::make_unique<WebSession>(options));
    if (options.autoplay) loop->StepFixed(1.0 / 60.0);
    WebLoop::Start(std::move(loop), options.frames);
    return 0;
}
#endif

}  // namespace

int RunProgram(const CommandLine& options) {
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
    if (headless) return RunHeadless(options);
#ifdef SKYBEAT_HAS_DESKTOP
    return RunDesktop(options);
#else
    return RunHeadless(options);
#endif
}

}  // namespace sb
