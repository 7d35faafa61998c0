// A player's sessions with the game, each a short script of taps, drags and waits on the virtual clock
// over a fresh data folder (PlayerScript): what the player sees on the screens and what the game keeps
// in prefs.json. Only what is not the point of a scenario is set up in the store first (coins to buy
// with); everything else is played.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "../support/PlayerScript.h"
#include "../support/TestScratch.h"
#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "economy/SkinSettings.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/ScoreManager.h"
#include "levels/LevelsSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Label.h"
#include "toolkit/TarnToolKit.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/Roulette.h"
#include "ui/screens/WinScreen.h"

namespace sb {
namespace {

using test::PlayerScript;
using RunEnd = PlayerScript::RunEnd;

std::filesystem::path FreshFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto data =
        test::ScratchRoot() / "flows" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    return data;
}

class PlayerFlows : public ::testing::Test {
protected:
    // Writes the store on disk before the first launch, as an earlier session would have left it.
    template <class Write>
    void Before(Write write) {
        PreferencesStore store(player.Data());
        store.Open();
        write(store);
        store.Save();
    }
    std::string Text(Label* label) { return label ? label->Text() : "<no label>"; }
    static Label* NamedLabel(GameObject& under, std::string_view name) {
        std::vector<Label*> labels;
        under.FindAllInChildren<Label>(labels);
        for (Label* l : labels)
            if (l->Owner().Name() == name) return l;
        return nullptr;
    }
    const LevelDataset& Playing() { return *LevelConfig::Instance()->LevelDataset(); }
    const LevelDataset& Catalogue(size_t i) { return *LevelsSystem::Instance()->LevelDatasets().at(i); }
    int32_t Coins() { return CoinsManager::Instance()->CoinsAmount(); }
    std::string MenuSongName() {
        auto* menu = player.Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
        return menu ? Text(menu->SongNameText()) : "<no menu>";
    }

    PlayerScript player{FreshFolder()};
};

// ---------------------------------------------------------------- a won track

TEST_F(PlayerFlows, AWinSetsTheRecordThePlayedRouletteCreditsItsCoinsThenTheWinSkinStepThenTheNextTrack) {
    player.Launch();
    const std::string first = Catalogue(0).GUID;
    EXPECT_EQ(MenuSongName(), Catalogue(0).SongName);
    player.TapToStart();
    ASSERT_EQ(player.PlayToTheEnd(), RunEnd::Won);

    auto* win = player.WaitForScreen<WinScreen>("Win");
    ASSERT_NE(win, nullptr);
    const int32_t score = ScoreManager::Instance()->ScoreAmount();
    ASSERT_GT(score, 0);
    player.Wait(3);  // the stars and the count-up
    EXPECT_EQ(Text(win->SongNameText()), Catalogue(0).SongName);
    EXPECT_EQ(Text(win->ScoreText()), std::to_string(score));
    EXPECT_TRUE(win->NewRecordObject()->ActiveInHierarchy()) << "the first win of a track is a record";
    EXPECT_EQ(player.OnDisk().GetInt("R" + first, 0), score);
    EXPECT_EQ(player.OnDisk().GetInt(first, 0), 1) << "a won track is open";

    // The roulette: the player waits for the arrow over the middle and taps its claim; the amount the
    // label shows as the arrow stops is what the advert's reward adds.
    Roulette* roulette = win->Owner().FindInChildren<Roulette>();
    ASSERT_NE(roulette, nullptr);
    ASSERT_GT(roulette->ClaimsCoins(), 0) << "the run picked up coins";
    ASSERT_TRUE(player.WaitUntil([&] { return roulette->XMultiplier() == 5; }, 5));
    const int32_t before = Coins();
    player.Tap("Win", "Claim");
    const int multiplier = roulette->XMultiplier();
    EXPECT_GE(multiplier, 4) << "the arrow stopped near the middle where it was tapped";
    const int32_t reward = multiplier * roulette->ClaimsCoins();
    EXPECT_EQ(Text(NamedLabel(roulette->Owner(), "Coins")), std::to_string(reward));
    player.Wait(0.1);
    EXPECT_EQ(Coins(), before + reward);

    // The win-skin screen 0.5 s later: one step of the first skin won by progress (cost 4: a third).
    auto* character = player.WaitForScreen<CharacterScreen>("Character", 2);
    ASSERT_NE(character, nullptr);
    EXPECT_FALSE(player.Screens().IsScreenActive("Win"));
    EXPECT_EQ(character->Skin()->Name(), "Orchard");
    EXPECT_EQ(player.OnDisk().GetInt("SKIN_Orchard", 0), 1);
    EXPECT_EQ(Text(character->GetParts().textOpenProgress), "0%");
    player.Wait(2);
    EXPECT_EQ(Text(character->GetParts().textOpenProgress), "20%") << "the step is shown as 20 points";

    // Continue: the next track's menu, the wallet kept.
    player.Tap("Character", "Continue");
    player.WaitForMainMenu();
    EXPECT_EQ(TarnToolKit::Instance(player.GetWorld()).adManager()->lastInterstitialRequest(), "NEXT_STAGE");
    EXPECT_EQ(Playing().GUID, Catalogue(1).GUID);
    EXPECT_EQ(MenuSongName(), Catalogue(1).SongName);
    EXPECT_EQ(Coins(), before + reward);
    EXPECT_EQ(player.OnDisk().GetInt("COINS", 0), before + reward);
    player.TapToStart();
    player.StartSteering();
    player.Wait(3);
    EXPECT_TRUE(LevelConfig::Instance()->Music()->IsPlaying());
    EXPECT_GT(player.Ball()->Stats().perfect, 0) << "the next track is being played";
}

// ---------------------------------------------------------------- pause

TEST_F(PlayerFlows, PauseMidJumpHoldsTheBallAndTheMusicAndTheResumeLandsTheJumpOnItsBeat) {
    player.Launch();
    player.TapToStart();
    player.StartSteering();
    player.Wait(4);
    PlayerMovement* ball = player.Ball();
    LevelConfig* level = LevelConfig::Instance();
    AudioSource* music = level->Music();
    const float speed = level->Owner().Find<LevelMovement>()->Speed;
    ASSERT_TRUE(music->IsPlaying());

    // A jump under way, the ball already over its platform, a third of a second or more to go.
    Platform* target = nullptr;
    ASSERT_TRUE(player.WaitUntil(
        [&] {
            target = ball->NextPlatform();
            if (!ball->IsJumping() || !target) return false;
            const float toGo = target->GetTransform().Position().z / speed;
            return toGo > 0.35f && toGo < 0.6f &&
                   std::fabs(target->GetTransform().Position().x - ball->GetTransform().Position().x) < 0.1f;
        },
        20));
    const auto landed = ball->Stats();

    player.Tap("Ingame", "Pause");
    auto* pause = player.WaitForScreen<PauseScreen>("PauseScreen", 2);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(ball->IsJumping()) << "paused in the air";
    EXPECT_FALSE(music->IsPlaying());
    const Vector3 held = ball->GetTransform().Position();
    const float platformZ = target->GetTransform().Position().z;
    const double musicAt = music->Time();
    player.Wait(3);
    EXPECT_EQ(ball->GetTransform().Position(), held) << "the ball hangs where it was";
    EXPECT_EQ(target->GetTransform().Position().z, platformZ) << "the track stands";
    EXPECT_EQ(music->Time(), musicAt);

    // Resume: the screen goes, the run stands for a second, then the music and the jump go on.
    player.Tap("PauseScreen", "Continue");
    const double resumed = player.GetWorld().Time().unscaledTime;
    player.StartSteering();
    EXPECT_TRUE(player.WaitUntilGone("PauseScreen", 1));
    ASSERT_TRUE(player.WaitUntil([&] { return music->IsPlaying(); }, 1.5));
    EXPECT_NEAR(player.GetWorld().Time().unscaledTime - resumed, 1.0, 0.12) << "a second to get ready";
    ASSERT_TRUE(player.WaitUntil([&] { return ball->NextPlatform() != target; }, 1));
    // Landed Perfect, on the platform's beat: the music stands at the platform's place on the track.
    EXPECT_EQ(ball->Stats().perfect, landed.perfect + 1);
    EXPECT_EQ(ball->Stats().missed, landed.missed);
    EXPECT_NEAR(music->Time(), target->GetTransform().LocalPosition().z / speed, 2.0 / 60);
    EXPECT_LT(ball->Stats().maxBeatErrorSeconds, 1.0 / 60);
    ASSERT_EQ(player.PlayToTheEnd(), RunEnd::Won) << "and the run goes on to the finish";
    EXPECT_EQ(ball->Stats().missed, 0);
}

}  // namespace
}  // namespace sb
