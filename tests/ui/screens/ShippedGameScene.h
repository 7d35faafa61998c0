// The game as shipped, started through its real scenes on the virtual clock up to the level scene,
// over a scratch data folder that a test may seed first; with taps on the screens' buttons through the
// input system (a press and a release at the button's centre) and the date the daily rewards read,
// with the local advert simulator.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "toolkit/TarnToolKit.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/LocalDateService.h"

namespace sb::test {

class ShippedGameScene : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = std::filesystem::path(SKYBEAT_TEST_TMP) / "screens" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        world.reset();
        if (!HasFailure()) std::filesystem::remove_all(data_);
    }

    // Seeds the store on disk, as an earlier launch would have left it.
    void Seed(const std::function<void(PreferencesStore&)>& write) {
        PreferencesStore store(data_);
        store.Open();
        write(store);
        store.Save();
    }
    // The scratch data folder the game is started over.
    const std::filesystem::path& DataDir() const { return data_; }
    PreferencesStore OnDisk() const {
        PreferencesStore store(data_);
        store.Open();
        return store;
    }

    // Starts the game and steps until the level scene is up (and its first frame ran).
    void Start() {
        world = std::make_unique<World>();
        world->Input().SetScreen(screenWidth, screenHeight);
        AudioService::Install(*world, nullptr);
        LocalDateService::Of(*world).SetClock(clock);
        // The local advert simulator, as a headless run has it: rewarded adverts play out at once.
        InstallLocalSdk(*world, {data_, AdSimulatorOptions::Headless()});
        if (beforeScenes) beforeScenes(*world);
        RegisterGameScenes(*world, {SKYBEAT_TEST_ASSETS, data_, AssetWorker::Mode::Inline});
        StepUntilLevelScene();
    }
    void StepUntilLevelScene() {
        for (int i = 0; i < 2000 && world->ActiveSceneIndex() != 1; ++i)
            world->StepFrames(1);
        ASSERT_EQ(world->ActiveSceneIndex(), 1) << GameSummaryLine(*world);
        world->StepFrames(30);
    }
    UiScreenManager& Screens() { return *UiScreenManager::Instance(*world); }
    PreferencesStore& Prefs() { return world->Service<PreferencesService>()->Store(); }
    AdManager& Ads() { return *TarnToolKit::Instance(*world).adManager(); }

    // Shows a screen and lets its show animation finish.
    template <class T>
    T* Show(std::string_view key, std::any data = {}) {
        AnimatedScreen* s = Screens().ShowScreen(key, std::move(data));
        world->StepFrames(40);
        T* typed = dynamic_cast<T*>(s);
        EXPECT_NE(typed, nullptr) << key;
        return typed;
    }

    // A finger press and release at `screen` (pixels), a frame each, then a few frames.
    void TapAt(Vector2 screen) {
        tracker_.Feed(world->Input(), true, screen);
        world->StepFrames(1);
        tracker_.Feed(world->Input(), false, screen);
        world->StepFrames(1);
        tracker_.Feed(world->Input(), false, screen);
        world->StepFrames(2);
    }
    // Taps the centre of `object`'s rectangle.
    void Tap(GameObject& object) {
        std::array<Vector2, 4> c{};
        ASSERT_TRUE(UiRect::Of(object).ScreenCorners(c)) << object.Name();
        TapAt((c[0] + c[2]) * 0.5f);
    }
    void Tap(Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Owner().ActiveInHierarchy()) << button->Owner().Name() << " is hidden";
        Tap(button->Owner());
    }
    // A drag from `from` to `to` over `frames` frames, then the release.
    void Drag(Vector2 from, Vector2 to, int frames) {
        for (int i = 0; i <= frames; ++i) {
            tracker_.Feed(world->Input(), true, Vector2::Lerp(from, to, float(i) / float(frames)));
            world->StepFrames(1);
        }
        tracker_.Feed(world->Input(), false, to);
        world->StepFrames(1);
        tracker_.Feed(world->Input(), false, to);
    }
    // Mouse wheel notches at `screen` for one frame.
    void Wheel(Vector2 screen, Vector2 notches) {
        world->Input().pointerPosition = screen;
        world->Input().wheelDelta = notches;
        world->StepFrames(1);
        world->Input().wheelDelta = {};
    }
    void Seconds(float s) { world->StepFrames(int(s * 60.0f + 0.5f)); }

    // The screen the game starts on, in pixels.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Runs once the world exists, before the game's scenes are registered (a test's own services).
    std::function<void(World&)> beforeScenes;
    std::shared_ptr<FixedLocalClock> clock =
        std::make_shared<FixedLocalClock>(*DateTime::Make(2026, 3, 7, 12));
    LogCapture log;
    std::unique_ptr<World> world;

private:
    std::filesystem::path data_;
    PointerTouchTracker tracker_;
};

}  // namespace sb::test
