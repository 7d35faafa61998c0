// A player's script over the whole game: launches the program's game (engine services, the local SDK
// with its advert simulator, whose adverts it notes, the loader scene, then the level scene with its main
// menu) over a data folder on the virtual clock, and plays it with one finger only, as a touch screen feeds
// the engine's input: taps on a screen's button found by its name, taps at a point, drags, a steering finger
// that keeps the ball on the platforms, and waits of virtual time or until a screen shows. Quitting and
// launching again over the same folder is the player's next session. The day the game sees is the
// script's own clock (the daily rewards read it). Header-only, for the scenario tests.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/EngineServices.h"
#include "content/GameContent.h"
#include "gameplay/GameManager.h"
#include "gameplay/Platform.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/PlayerMovement.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/sdk/IAdService.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/LocalDateService.h"

namespace sb::test {

class PlayerScript {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr Vector2 kStartArea{540, 1000};  // the main menu's start area, clear of its buttons
    static constexpr float kFingerY = 400;           // where the steering finger rests

    explicit PlayerScript(std::filesystem::path data) : data_(std::move(data)) {}
    ~PlayerScript() { Quit(); }
    PlayerScript(const PlayerScript&) = delete;
    PlayerScript& operator=(const PlayerScript&) = delete;

    // ---- sessions ----
    // Starts the game over the data folder and waits until the main menu is up and takes taps.
    void Launch() {
        Quit();
        world_ = std::make_unique<World>();
        world_->Input().SetScreen(1080, 1920);
        InstallEngineServices(*world_, nullptr);
        LocalDateService::Of(*world_).SetClock(clock);
        InstallLocalSdk(*world_, {data_, AdSimulatorOptions::Headless()});
        AdNotifications& ads = world_->Service<IAdService>()->Notifications();
        auto watched = [this](const std::string&, const AdInfo& info) {
            advertsWatched.push_back(info.placement);
        };
        ads.interstitialDisplayed.Add(watched);
        ads.rewardedDisplayed.Add(watched);
        RegisterGameScenes(*world_, {SKYBEAT_TEST_ASSETS, data_, AssetWorker::Mode::Inline});
        WaitForMainMenu();
    }
    // Leaves the game (the world and everything in it goes, as the process would).
    void Quit() {
        world_.reset();
        tracker_ = PointerTouchTracker{};
        held_ = steering_ = false;
    }
    // The main menu of a freshly loaded level scene, shown and taking taps.
    void WaitForMainMenu(double maxSeconds = 30) {
        const bool up = WaitUntil(
            [this] { return world_->ActiveSceneIndex() == 1 && ScreenReady("MainMenu"); }, maxSeconds);
        EXPECT_TRUE(up) << "the main menu did not come up; " << GameSummaryLine(*world_);
        Wait(0.5);
    }

    // After a tap that reloads the game (a next track, a bought or picked track): waits until the level
    // scene it was in is gone and the new one's main menu is up.
    void WaitForReload(double maxSeconds = 30) {
        Ref<GameManager> before(GameManager::Instance());
        const bool reloaded = WaitUntil(
            [&] { return before.Get() == nullptr && GameManager::Instance() != nullptr; }, maxSeconds);
        EXPECT_TRUE(reloaded) << "the game did not reload";
        WaitForMainMenu(maxSeconds);
    }

    World& GetWorld() { return *world_; }
    UiScreenManager& Screens() { return *UiScreenManager::Instance(*world_); }
    PreferencesStore& Prefs() { return world_->Service<PreferencesService>()->Store(); }
    // prefs.json as it stands on disk.
    PreferencesStore OnDisk() const {
        PreferencesStore store(data_);
        store.Open();
        return store;
    }
    const std::filesystem::path& Data() const { return data_; }

    // ---- time ----
    void Wait(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * kFramesPerSecond));
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // Steps until `done` holds (checked before each frame); false when `maxSeconds` ran out first.
    template <class Done>
    bool WaitUntil(Done done, double maxSeconds) {
        const int frames = static_cast<int>(std::lround(maxSeconds * kFramesPerSecond));
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The screen `key` is active and its show has played through.
    bool ScreenReady(std::string_view key) {
        UiScreenManager* screens = UiScreenManager::Instance(*world_);
        AnimatedScreen* s = screens ? screens->GetActiveScreen<AnimatedScreen>(key) : nullptr;
        return s && s->IsShowEnded();
    }
    // Waits until the screen `key` has shown; null (and a failure) when it did not in time.
    template <class T = AnimatedScreen>
    T* WaitForScreen(std::string_view key, double maxSeconds = 10) {
        if (!WaitUntil([&] { return ScreenReady(key); }, maxSeconds)) {
            ADD_FAILURE() << "the screen " << key << " did not show within " << maxSeconds << " s";
            return nullptr;
        }
        T* typed = Screens().GetActiveScreen<T>(key);
        EXPECT_NE(typed, nullptr) << key;
        return typed;
    }
    bool WaitUntilGone(std::string_view key, double maxSeconds = 10) {
        return WaitUntil([&] { return !Screens().IsScreenActive(key); }, maxSeconds);
    }

    // ---- the finger ----
    // The game's unscaled time of the frame that took the last tap's release (a button's click).
    double LastTapAt() const { return lastTapAt_; }
    // A press and a release at `screen` (pixels from the bottom left), then a few frames.
    void TapAt(Vector2 screen) {
        StopSteering();
        Press(screen);
        Step();
        Release();
        Step();
        lastTapAt_ = world_->Time().unscaledTime;
        Wait(4.0 / kFramesPerSecond);
    }
    void Tap(GameObject& object) {
        std::array<Vector2, 4> c{};
        ASSERT_TRUE(UiRect::Of(object).ScreenCorners(c)) << object.Name();
        TapAt((c[0] + c[2]) * 0.5f);
    }
    // Taps the button named `name` on the screen `screenKey` once that screen has shown and the button
    // is there and takes taps (waiting for both, as a player waits for what to tap).
    void Tap(std::string_view screenKey, std::string_view name, double maxSeconds = 10) {
        TapWhenReady([&] { return ScreenReady(screenKey) ? ButtonOn(screenKey, name) : nullptr; },
                     std::string(name) + " on " + std::string(screenKey), maxSeconds);
    }
    // Taps the button named `name` under `root` (one row of a list) once it is shown and takes taps.
    void Tap(GameObject& root, std::string_view name, double maxSeconds = 10) {
        TapWhenReady([&] { return NamedButton(root, name); }, std::string(name) + " under " + root.Name(),
                     maxSeconds);
    }
    // The shown button named `name` on the active screen `screenKey`, or null (what the player can see).
    Button* ButtonOn(std::string_view screenKey, std::string_view name) {
        AnimatedScreen* screen = Screens().GetActiveScreen<AnimatedScreen>(screenKey);
        return screen ? NamedButton(screen->Owner(), name) : nullptr;
    }
    // The shown button named `name` under `root`, or null.
    static Button* NamedButton(const GameObject& root, std::string_view name) {
        std::vector<Button*> buttons;
        root.FindAllInChildren<Button>(buttons);
        for (Button* b : buttons)
            if (b->Owner().Name() == name && b->Owner().ActiveInHierarchy()) return b;
        return nullptr;
    }
    // A drag from `from` to `to` over `seconds`, then the release.
    void Drag(Vector2 from, Vector2 to, double seconds) {
        StopSteering();
        const int frames = std::max(1, static_cast<int>(std::lround(seconds * kFramesPerSecond)));
        for (int i = 0; i <= frames; ++i) {
            Press(Vector2::Lerp(from, to, float(i) / float(frames)));
            Step();
        }
        Release();
        Step();
    }

    // ---- the run ----
    // Taps the main menu's start area: the run begins.
    void TapToStart() {
        TapAt(kStartArea);
        Wait(0.2);
    }
    // From the next frame on, a finger steers the ball toward every next platform, as long as the
    // steering is on (the finger lifts while it is off, and goes down again when it comes back on).
    void StartSteering() { steering_ = true; }
    void StopSteering() {
        steering_ = false;
        if (held_) {
            Release();
            Step();
        }
    }
    enum class RunEnd { Won, Lost, NotOver };
    // Steers until the win or the lose screen shows.
    RunEnd PlayToTheEnd(double maxSeconds = 240) {
        StartSteering();
        WaitUntil([this] { return Screens().IsScreenActive("Win") || Screens().IsScreenActive("Lose"); },
                  maxSeconds);
        StopSteering();
        if (Screens().IsScreenActive("Win")) return RunEnd::Won;
        return Screens().IsScreenActive("Lose") ? RunEnd::Lost : RunEnd::NotOver;
    }
    PlayerMovement* Ball() { return world_->FindFirst<PlayerMovement>(); }

    // The placements of the adverts shown to the player so far, in order, over all sessions.
    std::vector<std::string> advertsWatched;
    // The day the game sees.
    std::shared_ptr<FixedLocalClock> clock =
        std::make_shared<FixedLocalClock>(*DateTime::Make(2026, 3, 7, 12));

private:
    template <class Find>
    void TapWhenReady(Find find, const std::string& what, double maxSeconds) {
        Button* button = nullptr;
        WaitUntil(
            [&] {
                button = find();
                return button && button->IsInteractable();
            },
            maxSeconds);
        ASSERT_NE(button, nullptr) << "no button " << what << " to tap";
        ASSERT_TRUE(button->IsInteractable()) << what << " takes no taps";
        Tap(button->Owner());
    }

    void Press(Vector2 at) {
        held_ = true;
        finger_ = at;
    }
    void Release() { held_ = false; }

    // One frame: the finger as it stands (steered first when steering), then the game's frame.
    void Step() {
        if (steering_) Steer();
        tracker_.Feed(world_->Input(), held_, finger_);
        world_->StepFrames(1);
    }

    // Full reach toward the side of the next platform while far from its x, straight at it once
    // close; the finger keeps moving by a pixel, as the steering eases only on frames it moves.
    void Steer() {
        PlayerMovement* ball = Ball();
        PlayerInput* steering = ball ? ball->Owner().Find<PlayerInput>() : nullptr;
        if (!steering || !steering->Enabled()) {
            held_ = false;
            return;
        }
        const float width = static_cast<float>(world_->Input().screenWidth);
        if (!held_) {
            Press({width / 2, kFingerY});
            return;
        }
        float pixels = 0;
        if (const Platform* next = ball->NextPlatform()) {
            const float ballX = ball->GetTransform().Position().x;
            const float targetX = next->GetTransform().Position().x;
            float aim = targetX;
            if (std::fabs(targetX - ballX) > kNear) aim = targetX > ballX ? steering->_maxX : steering->_minX;
            aim = std::clamp(aim, steering->_minX, steering->_maxX);
            pixels = (aim - steering->TargetX()) * width / steering->_sensativity;
        }
        if (std::fabs(pixels) < 1) pixels = (jiggle_ = -jiggle_);
        finger_.x += pixels;
    }

    static constexpr float kNear = 0.3f;

    std::filesystem::path data_;
    std::unique_ptr<World> world_;
    PointerTouchTracker tracker_;
    bool held_ = false;
    Vector2 finger_{540, 960};
    bool steering_ = false;
    float jiggle_ = 1;
    double lastTapAt_ = 0;
};

}  // namespace sb::test
