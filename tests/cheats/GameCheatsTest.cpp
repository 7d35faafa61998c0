// The game's cheats over the shipped game: the panel registered as the developer start-up does survives
// the scene loads, lists the defaults and "Add Coins", adds typed coin amounts to the wallet with
// saving (and nothing for text that is no 32-bit whole number), and "Unlock all" opens every track and
// every skin.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cheats/CheatManager.h"
#include "cheats/CheatMenuButton.h"
#include "cheats/CheatMenuInputField.h"
#include "cheats/CheatMenuTemplates.h"
#include "cheats/CheatsManager.h"
#include "content/GameContent.h"
#include "content/GameContentService.h"
#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

// Runs the real game scenes in one World, presses the cheat panel's widgets through their buttons,
// and compares the state in memory with what a second PreferencesStore reads from the same folder.
// SetUp keeps a fixed order: register the scenes, take the assets from the content service,
// register the panel, step frames until scene 1 is active, then show the panel. The tests reach
// widgets by position through WidgetAt, so they also depend on the order in which the panel lists
// its cheats.
struct GameCheats : ::testing::Test {
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = std::filesystem::path(SKYBEAT_TEST_TMP) / "cheats" / (std::string("game.") + info->name());
        // Progress saved by an earlier run must not leak in: the first coin case expects 600,
        // which is 500 added to an untouched 100.
        std::filesystem::remove_all(data);
        world.Input().SetScreen(1080, 1920);
        UiSystem::Of(world).Fonts().SetFontsFolder(std::string(SKYBEAT_TEST_ASSETS) + "/fonts");
        AudioService::Install(world, nullptr);
        RegisterGameScenes(world, {SKYBEAT_TEST_ASSETS, data, AssetWorker::Mode::Inline});
        auto assets = GameContentService::Of(world)->Assets();
        RegisterCheatMenuResource(*assets);
        CheatsManager::Of(world).SetResources(assets);
        // Registered before the first frame is stepped, so the panel has to live through the load
        // of scene 1.
        CheatsManager::Of(world).Initialize(std::make_shared<CheatManager>(world));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The load advances with the frames stepped here; the 30 s limit turns a scene that does
        // not arrive into a failed assert instead of an endless loop.
        while (world.ActiveSceneIndex() != 1 && std::chrono::steady_clock::now() < deadline)
            world.StepFrames(1);
        ASSERT_EQ(world.ActiveSceneIndex(), 1) << GameSummaryLine(world);
        world.StepFrames(1);
        ASSERT_NE(Panel(), nullptr) << "the panel outlives the scene loads";
        Panel()->ShowPanel();
        world.StepFrames(1);
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    CheatMenuCanvas* Panel() { return CheatsManager::Of(world).CheatPanel(); }
    PreferencesStore& Prefs() { return world.Service<PreferencesService>()->Store(); }
    template <class W>
    W* WidgetAt(size_t i) {
        // at() throws past the end of the list and the cast gives null for a widget of another
        // kind, so callers check the pointer first.
        return dynamic_cast<W*>(Panel()->Widgets().at(i).Get());
    }

    std::filesystem::path data;
    World world;
};

TEST_F(GameCheats, AddCoinsTakesSignedWholeNumbersAndNothingElse) {
    ASSERT_EQ(Panel()->Widgets().size(), 7u);
    CheatMenuInputField* field = WidgetAt<CheatMenuInputField>(6);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->headerText->Text(), "Add Coins");
    CoinsManager* wallet = CoinsManager::Instance();
    ASSERT_NE(wallet, nullptr);
    std::vector<int32_t> announced;
    wallet->OnChangeAmount.Add([&](int32_t a) { announced.push_back(a); });

    struct Case {
        const char* text;
        int32_t balance;  // after applying
        bool added;
    };
    // The balance carries over from case to case, so the order matters: 100 + 500 = 600, 600 - 20
    // = 580, 580 - 1000 = -420, with no stop at zero. 99999999999 is above the 32-bit maximum of
    // 2147483647.
    const Case cases[] = {
        {"500", 600, true},          {"", 600, false},      {"abc", 600, false}, {" -20 ", 580, true},
        {"99999999999", 580, false}, {"-1000", -420, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        announced.clear();
        LogCapture log;
        field->inputField->SetText(c.text);
        field->applyButton->Press();
        EXPECT_EQ(wallet->CoinsAmount(), c.balance);
        // A store opened anew on the folder sees what was written out, not what the running game
        // holds in memory.
        PreferencesStore disk(data);
        disk.Open();
        EXPECT_EQ(disk.GetInt("COINS", 100), c.balance) << "the new total is stored";
        EXPECT_EQ(announced, c.added ? std::vector<int32_t>{c.balance} : std::vector<int32_t>{});
        EXPECT_EQ(log.Count(LogLevel::Warning), c.added ? 0u : 1u) << "a refused text is logged";
    }
}

TEST_F(GameCheats, UnlockAllOpensEveryTrackAndEverySkin) {
    LevelsSystem* levels = LevelsSystem::Instance();
    SkinManager* skins = SkinManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(skins, nullptr);
    CheatMenuButton* unlock = WidgetAt<CheatMenuButton>(1);
    ASSERT_NE(unlock, nullptr);
    unlock->button->Press();

    PreferencesStore disk(data);
    disk.Open();
    for (const LevelDatasetPtr& track : levels->LevelDatasets()) {
        ASSERT_NE(track, nullptr);
        // A track with no saved value reads as the default 0 and fails here.
        EXPECT_GT(disk.GetInt(track->GUID, 0), 0) << track->SongName;
    }
    for (const SkinSettingsPtr& skin : skins->AllSkinSettings())
        EXPECT_TRUE(skin->IsOpen(&disk)) << skin->Name();
    // With nothing left to win or to open, both lookups have to answer null.
    EXPECT_EQ(skins->GetWinSkin(), nullptr);
    EXPECT_EQ(levels->NextClosedLevel(), nullptr);
}

}  // namespace
}  // namespace sb
