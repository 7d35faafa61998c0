// A world with the cheat panel over it: a 1080 x 1920 screen, the preferences store in a scratch
// folder, the panel's templates registered in an asset database, and a scripted pointer. Register()
// puts a content up the way the developer start-up does.
#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cheats/CheatMenuTemplates.h"
#include "cheats/CheatsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb::test {

inline std::filesystem::path FreshCheatsFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "cheats" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct CheatPanelScene : ::testing::Test {
    CheatPanelScene() : folder(FreshCheatsFolder()) {
        world.Input().SetScreen(1080, 1920);
        UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        PreferencesService::Install(world, folder);
        resources = std::make_shared<AssetDatabase>(
            SKYBEAT_TEST_ASSETS, AssetDatabase::Options{.mode = AssetWorker::Mode::Inline});
        RegisterCheatMenuResource(*resources);
        CheatsManager::Of(world).SetResources(resources);
    }

    // Registers `content` and runs the panel's first frame; with `open`, opens the panel and runs the
    // widgets' first frame (they start working once shown).
    template <class Content>
    Content& Register(std::shared_ptr<Content> content, bool open = true) {
        Content& ref = *content;
        CheatsManager::Of(world).Initialize(std::move(content));
        world.StepFrames(1);
        if (open) {
            Panel().ShowPanel();
            world.StepFrames(1);
        }
        return ref;
    }
    CheatMenuCanvas& Panel() {
        CheatMenuCanvas* panel = CheatsManager::Of(world).CheatPanel();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    template <class W>
    W& WidgetAt(size_t index) {
        W* w = dynamic_cast<W*>(Panel().Widgets().at(index).Get());
        EXPECT_NE(w, nullptr) << "widget " << index;
        return *w;
    }
    PreferencesStore& Prefs() { return world.Service<PreferencesService>()->Store(); }

    // The screen pixel at the centre of `object`'s rectangle.
    Vector2 CentreOf(const GameObject& object) const {
        std::array<Vector2, 4> c{};
        EXPECT_TRUE(UiRect::Of(const_cast<GameObject&>(object)).ScreenCorners(c));
        return (c[0] + c[2]) * 0.5f;
    }
    void Frame(bool held, Vector2 pixel) {
        tracker.Feed(world.Input(), held, pixel);
        world.StepFrames(1);
    }
    void Tap(Vector2 pixel) {
        Frame(true, pixel);
        Frame(false, pixel);
    }
    // Press at `from`, move by `by` pixels in `steps` frames, release.
    void Drag(Vector2 from, Vector2 by, int steps) {
        Frame(true, from);
        for (int i = 1; i <= steps; ++i)
            Frame(true, from + by * (float(i) / float(steps)));
        Frame(false, from + by);
    }

    std::filesystem::path folder;
    World world;
    std::shared_ptr<AssetDatabase> resources;
    PointerTouchTracker tracker;
};

}  // namespace sb::test
