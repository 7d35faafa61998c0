// A player's sessions with the game, each a short script of taps, drags and waits on the virtual clock
// over a fresh data folder (PlayerScript): what the player sees on the screens and what the game keeps
// in prefs.json. Only what is not the point of a scenario is set up in the store first (coins to buy
// with); everything else is played.
#include <gtest/gtest.h>

#include <cmath>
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
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Label.h"
#include "toolkit/TarnToolKit.h"
#include "ui/screens/CharacterButton.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/CoinsView.h"
#include "ui/screens/FloatToUiExtension.h"
#include "ui/screens/LuckyButton.h"
#include "ui/screens/LuckyScreen.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/Roulette.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/TrackBlock.h"
#include "ui/screens/TracksScreen.h"
#include "ui/screens/WinScreen.h"

namespace sb {
namespace {

using test::PlayerScript;
using RunEnd = PlayerScript::RunEnd;

std::filesystem::path FreshFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto data = test::FreshFolder("flows", std::string(info->test_suite_name()) + "." + info->name());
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
    // The HUD's coin counter as the player reads it, and what it should read for `coins`.
    std::string WalletShown() {
        CoinsView* view = player.GetWorld().FindFirst<CoinsView>(true);
        return view ? Text(view->TextAmount()) : "<no coin counter>";
    }
    static std::string Shown(int32_t coins) { return FloatToUiExtension::ToUiFormat(float(coins)); }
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
    player.Wait(0.3);
    EXPECT_EQ(Coins(), before + reward);
    EXPECT_EQ(WalletShown(), Shown(before + reward));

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
    player.WaitForReload();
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
    EXPECT_FALSE(music->IsPlaying());
    const Vector3 held = ball->GetTransform().Position();
    const float platformZ = target->GetTransform().Position().z;
    EXPECT_TRUE(ball->IsJumping());
    EXPECT_GT(held.y, 0.1f) << "paused in the air";
    EXPECT_GT(platformZ / speed, 0.2f) << "with a good part of the jump to go";
    const double musicAt = music->Time();
    player.Wait(3);
    EXPECT_EQ(ball->GetTransform().Position(), held) << "the ball hangs where it was";
    EXPECT_EQ(target->GetTransform().Position().z, platformZ) << "the track stands";
    EXPECT_EQ(music->Time(), musicAt);

    // Resume: the screen goes, the run stands for a second, then the music and the jump go on.
    player.Tap("PauseScreen", "Continue");
    player.StartSteering();
    EXPECT_TRUE(player.WaitUntilGone("PauseScreen", 1));
    ASSERT_TRUE(player.WaitUntil([&] { return music->IsPlaying(); }, 1.5));
    EXPECT_NEAR(player.GetWorld().Time().unscaledTime - player.LastTapAt(), 1.0, 1.5 / 60)
        << "a second to get ready";
    ASSERT_TRUE(player.WaitUntil([&] { return ball->NextPlatform() != target; }, 1));
    // Landed Perfect, on the platform's beat: the music stands at the platform's place on the track.
    EXPECT_EQ(ball->Stats().perfect, landed.perfect + 1);
    EXPECT_EQ(ball->Stats().missed, landed.missed);
    EXPECT_NEAR(music->Time(), target->GetTransform().LocalPosition().z / speed, 2.0 / 60);
    EXPECT_LT(ball->Stats().maxBeatErrorSeconds, 1.0 / 60);
    ASSERT_EQ(player.PlayToTheEnd(), RunEnd::Won) << "and the run goes on to the finish";
    EXPECT_EQ(ball->Stats().missed, 0);
}

// ---------------------------------------------------------------- buying a track

TEST_F(PlayerFlows, ALockedTrackBoughtOnTheTracksScreenIsOpenedAndPlayed) {
    struct Case {
        const char* song;
        const char* button;
        int32_t coinsTaken;
    } cases[] = {{"Rustwire Anthem", "BuyCoins", 300}, {"Chrome Tidewater", "BuyRW", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        Before([](PreferencesStore& s) { s.SetInt("COINS", 400); });  // what there is to buy with
        player.Launch();
        size_t index = 0;
        while (index < LevelsSystem::Instance()->LevelDatasets().size() &&
               Catalogue(index).SongName != c.song)
            ++index;
        const LevelDataset& track = Catalogue(index);
        ASSERT_EQ(track.SongName, c.song);
        ASSERT_FALSE(track.IsUnlocked(player.Prefs()));

        player.Tap("MainMenu", "TracksButton");
        auto* tracks = player.WaitForScreen<TracksScreen>("Tracks");
        ASSERT_NE(tracks, nullptr);
        ASSERT_TRUE(player.WaitUntil([&] { return tracks->IsBuilt(); }, 3));
        TrackBlock* block = tracks->Blocks().at(index).Get();
        EXPECT_EQ(Text(block->GetParts().songNameText), c.song);
        EXPECT_FALSE(block->IsPlayable());
        EXPECT_EQ(PlayerScript::NamedButton(block->Owner(), "Play"), nullptr) << "locked: no play button";
        player.Tap(block->Owner(), c.button);
        EXPECT_EQ(Coins(), 400 - c.coinsTaken);
        EXPECT_EQ(WalletShown(), Shown(400 - c.coinsTaken));
        EXPECT_EQ(player.OnDisk().GetInt(track.GUID, 0), 1) << "the bought track is open";
        EXPECT_EQ(player.OnDisk().GetString("SELECTED_LEVEL", ""), track.GUID);
        if (c.coinsTaken == 0) {  // bought by an advert: its placement names the track exactly
            ASSERT_FALSE(player.advertsWatched.empty());
            EXPECT_EQ(player.advertsWatched.back(), "BUY_TRACK_" + std::string(c.song));
        }

        // The game reloads into the bought track; a tap plays it.
        player.WaitForReload();
        EXPECT_EQ(MenuSongName(), c.song);
        EXPECT_EQ(Playing().GUID, track.GUID);
        EXPECT_EQ(player.OnDisk().GetInt("COINS", 0), 400 - c.coinsTaken);
        player.TapToStart();
        player.StartSteering();
        player.Wait(3);
        AudioSource* music = LevelConfig::Instance()->Music();
        EXPECT_TRUE(music->IsPlaying());
        ASSERT_NE(music->Clip(), nullptr);
        EXPECT_EQ(music->Clip()->SourcePath().filename(),
                  std::filesystem::path(track.AudioClipRef.Path()).filename());
        EXPECT_GT(player.Ball()->Stats().perfect, 0);
        player.Quit();
        std::filesystem::remove_all(player.Data());
        std::filesystem::create_directories(player.Data());
    }
}

// ---------------------------------------------------------------- daily rewards

TEST_F(PlayerFlows, TheDailyRewardIsClaimedOncePerDateAndTheNextDateGivesTheNextPrize) {
    player.Launch();
    auto* menu = player.Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
    EXPECT_TRUE(menu->Alert7Days()->ActiveInHierarchy()) << "today's prize waits";
    const int32_t start = Coins();

    player.Tap("MainMenu", "DailyButton");
    ASSERT_NE(player.WaitForScreen("7Days"), nullptr);
    EXPECT_EQ(player.ButtonOn("7Days", "CloseButton"), nullptr) << "a waiting prize is claimed first";
    player.Tap("7Days", "Claim");
    player.Wait(1);
    EXPECT_EQ(Coins(), start + 50);
    EXPECT_EQ(WalletShown(), Shown(start + 50));
    EXPECT_EQ(player.OnDisk().GetInt("DAILY_COUNT", 0), 1);
    EXPECT_EQ(player.OnDisk().GetString("LAST_DATE_7DAYS", ""), "07/03/2026");
    player.Tap("7Days", "CloseButton");
    ASSERT_TRUE(player.WaitUntilGone("7Days"));
    EXPECT_FALSE(menu->Alert7Days()->ActiveInHierarchy());

    // Later the same day, in a new session: nothing more to claim.
    player.clock->AdvanceSeconds(6 * 3600);
    player.Launch();
    menu = player.Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
    EXPECT_FALSE(menu->Alert7Days()->ActiveInHierarchy());
    player.Tap("MainMenu", "DailyButton");
    auto* daily = player.WaitForScreen("7Days");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(player.ButtonOn("7Days", "Claim"), nullptr);
    player.Tap("7Days", "CloseButton");
    ASSERT_TRUE(player.WaitUntilGone("7Days"));
    EXPECT_EQ(Coins(), start + 50);
    EXPECT_EQ(player.OnDisk().GetInt("DAILY_COUNT", 0), 1);

    // The next date: the second prize.
    player.clock->AdvanceDays(1);
    player.Launch();
    menu = player.Screens().GetActiveScreen<MainMenuScreen>("MainMenu");
    EXPECT_TRUE(menu->Alert7Days()->ActiveInHierarchy());
    player.Tap("MainMenu", "DailyButton");
    player.Tap("7Days", "Claim");
    player.Wait(1);
    EXPECT_EQ(Coins(), start + 50 + 100);
    EXPECT_EQ(player.OnDisk().GetInt("DAILY_COUNT", 0), 2);
    EXPECT_EQ(player.OnDisk().GetString("LAST_DATE_7DAYS", ""), "08/03/2026");
    EXPECT_EQ(player.ButtonOn("7Days", "Claim"), nullptr) << "one claim a date";
    player.Tap("7Days", "CloseButton");
    EXPECT_TRUE(player.WaitUntilGone("7Days"));
}

// The screen opened just before midnight and left open: the claim after midnight counts for the date
// the screen was opened on, one more for the new date, and then nothing more until the next date.
TEST_F(PlayerFlows, ADailyScreenLeftOpenPastMidnightGivesOnePrizePerDate) {
    player.clock->Set(*DateTime::Make(2026, 3, 7, 23, 59, 50));
    player.Launch();
    const int32_t start = Coins();
    player.Tap("MainMenu", "DailyButton");
    ASSERT_NE(player.WaitForScreen("7Days"), nullptr);
    player.clock->AdvanceSeconds(20);  // 00:00:10 on the 8th
    player.Tap("7Days", "Claim");
    player.Wait(1);
    EXPECT_EQ(player.OnDisk().GetString("LAST_DATE_7DAYS", ""), "07/03/2026") << "the date it was opened on";
    ASSERT_NE(player.ButtonOn("7Days", "Claim"), nullptr) << "the new date's prize waits";
    player.Tap("7Days", "Claim");
    player.Wait(1);
    EXPECT_EQ(Coins(), start + 50 + 100);
    EXPECT_EQ(player.OnDisk().GetInt("DAILY_COUNT", 0), 2);
    EXPECT_EQ(player.OnDisk().GetString("LAST_DATE_7DAYS", ""), "08/03/2026");
    EXPECT_EQ(player.ButtonOn("7Days", "Claim"), nullptr) << "one claim a date";
    EXPECT_NE(player.ButtonOn("7Days", "CloseButton"), nullptr);
    player.Tap("7Days", "CloseButton");
    EXPECT_TRUE(player.WaitUntilGone("7Days"));
}

// ---------------------------------------------------------------- lucky boxes

TEST_F(PlayerFlows, FiveWonTracksBringTheLuckyBoxesWhoseFreeBoxPaysItsCoins) {
    player.Launch();
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        EXPECT_FALSE(player.Screens().IsScreenActive("Lucky"));
        EXPECT_EQ(Playing().GUID, Catalogue(size_t(win - 1)).GUID);
        player.TapToStart();
        ASSERT_EQ(player.PlayToTheEnd(), RunEnd::Won);
        player.Tap("Win", "Continue", 8);
        // The win-skin screen; a completed skin is taken by its advert before going on.
        ASSERT_NE(player.WaitForScreen("Character", 2), nullptr);
        player.Wait(2.5);
        if (!player.ButtonOn("Character", "Continue")) player.Tap("Character", "Unlock");
        player.Tap("Character", "Continue");
        player.WaitForReload();
    }
    EXPECT_EQ(player.OnDisk().GetInt("LUCKY_BONUS", 0), 1);
    auto* lucky = player.WaitForScreen<LuckyScreen>("Lucky", 2);
    ASSERT_NE(lucky, nullptr);
    ASSERT_EQ(lucky->Boxes().size(), 9u);

    const int32_t before = Coins();
    LuckyButton* box = lucky->Boxes()[4].Get();
    player.Tap(box->Owner());
    player.Wait(1);
    EXPECT_TRUE(box->IsOpened());
    const int32_t prize = box->Count();
    EXPECT_GT(prize, 0);
    EXPECT_EQ(Coins(), before + prize);
    EXPECT_EQ(WalletShown(), Shown(before + prize));
    EXPECT_EQ(player.OnDisk().GetInt("LUCKY_BONUS", -1), 0);
    player.Tap("Lucky", "CloseButton");
    ASSERT_TRUE(player.WaitUntilGone("Lucky"));
    EXPECT_EQ(player.OnDisk().GetInt("COINS", 0), before + prize);

    // Taken: the next session offers no boxes.
    player.Launch();
    player.Wait(1);
    EXPECT_FALSE(player.Screens().IsScreenActive("Lucky"));
}

// ---------------------------------------------------------------- the shop

TEST_F(PlayerFlows, ASkinBoughtInTheShopIsWornByTheNextRunsBall) {
    Before([](PreferencesStore& s) { s.SetInt("COINS", 500); });  // what there is to buy with
    player.Launch();
    const std::string firstLook = player.Ball()->SkinRenderer()->GetMaterial()->Name();
    player.Tap("MainMenu", "ShopButton");
    auto* shop = player.WaitForScreen<ShopScreen>("Shop");
    ASSERT_NE(shop, nullptr);
    // A slow drag one entry to the left: the next skin, priced in coins, shown on the ball.
    player.Drag({700, 540}, {467, 540}, 1);
    player.Wait(1);
    ASSERT_NE(shop->SelectedButton(), nullptr);
    ASSERT_EQ(shop->SelectedButton()->GetSkinSettings()->Name(), "Ember");
    EXPECT_EQ(Text(NamedLabel(shop->GetParts().buttonCoins->Owner(), "Text")), "x200");
    player.Tap("Shop", "ButtonCoins");
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(player.OnDisk().GetString("CURRENT_SKIN", ""), "Ember");
    EXPECT_TRUE(player.ButtonOn("Shop", "ButtonUse")) << "bought and worn";
    player.Tap("Shop", "CloseButton");
    ASSERT_TRUE(player.WaitUntilGone("Shop"));

    auto wearsEmber = [&] {
        GameObject* skin = player.Ball()->SkinObject();
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(player.Ball()->SkinRenderer(), nullptr);
        const MaterialPtr& look = player.Ball()->SkinRenderer()->GetMaterial();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Name(), "Skin/" + SkinManager::Instance()->Find("Ember")->SkinPrefab.Path());
        EXPECT_NE(look->Name(), firstLook);
    };
    player.TapToStart();
    player.StartSteering();
    player.Wait(2);
    wearsEmber();
    // And in the next session.
    player.Launch();
    wearsEmber();
}

}  // namespace
}  // namespace sb
