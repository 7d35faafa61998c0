// The meta screens in the shipped game, driven through taps and drags on the virtual clock: buying and
// wearing skins, buying and starting a track, previews, the daily rewards across dates, the lucky
// boxes, the roulette's reward into the win-skin screen and that screen's progress.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ShippedGameScene.h"
#include "content/MetaScreenTemplates.h"
#include "economy/SkinSettings.h"
#include "gameplay/LevelDataset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiGroup.h"
#include "ui/screens/CharacterButton.h"
#include "ui/screens/CharacterScreen.h"
#include "ui/screens/LuckyButton.h"
#include "ui/screens/LuckyScreen.h"
#include "ui/screens/MagnetScrollRect.h"
#include "ui/screens/PrizeField.h"
#include "ui/screens/RWDisk.h"
#include "ui/screens/Roulette.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/TrackBlock.h"
#include "ui/screens/TracksScreen.h"
#include "ui/screens/_7DaysScreen.h"

namespace sb {
namespace {

using test::ShippedGameScene;

// Drives whole screens through their own taps, drags and wheel steps, then compares what the live
// managers report with what the preferences store holds. The suites are aliases of one fixture
// class, so they share its helpers and its stored preferences. A test calls Seed before Start,
// because the game reads its progress while starting, and then lets virtual time pass so that
// animations and staged builds can finish before the next check. Screen and block pointers belong
// to the current scene, so after a reload the tests fetch them or the managers afresh. The three
// helpers below turn widgets into plain values, and a null button counts as not shown.
bool Shown(Button* b) {
    return b && b->Owner().ActiveInHierarchy();
}
// A null label yields a marker text, so a missing label fails the comparison with a readable
// message instead of crashing the test.
std::string TextOf(Label* l) {
    return l ? l->Text() : "<none>";
}
// Names come back in button order. Each button handle and its skin settings are dereferenced
// unchecked, so the shop must already have filled its row.
std::vector<std::string> ListedSkins(const ShopScreen& shop) {
    std::vector<std::string> names;
    for (const auto& b : shop.CharacterButtons())
        names.push_back(b.Get()->GetSkinSettings()->Name());
    return names;
}

// ---------------------------------------------------------------- shop

using ShopFlow = ShippedGameScene;

TEST_F(ShopFlow, DragToACoinSkinBuyItAndItIsWorn) {
    Seed([](PreferencesStore& s) { s.SetInt("COINS", 500); });
    Start();
    auto* shop = Show<ShopScreen>("Shop");
    ASSERT_NE(shop, nullptr);
    const size_t n = shop->CharacterButtons().size();
    // Each entry takes 233 units, the same pitch the snapped positions use, and 866 is added once
    // whatever the number of skins. With 10 skins the width would be 2330 + 866 = 3196, which a
    // float holds exactly.
    EXPECT_EQ(shop->GetParts().skinsParent->Size().x, float(n) * 233 + 866);
    EXPECT_EQ(shop->SelectedButton(), shop->CharacterButtons()[0].Get());
    EXPECT_TRUE(shop->CharacterButtons()[0].Get()->IsUsedShown());
    EXPECT_FALSE(shop->GetParts().buttonUse->IsInteractable());  // the worn skin

    int events = 0;
    // Counts changes of the settled index whatever input caused them: none for the short drag, one
    // for the slow drag and one for each of two wheel steps, so 3 by the end.
    shop->GetParts().scrollRect->OnDragIndex.Add([&](int) { ++events; });
    // A short drag settles back on the same entry: no event.
    Drag({540, 540}, {500, 540}, 6);
    // The short drag covers 40 pixels against a pitch of 233, well under half an entry, and this
    // second lets the row spring back before the index is read.
    Seconds(1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(shop->GetParts().scrollRect->LastIndex(), 0);
    // One entry to the left selects the next skin, priced in coins.
    // A slow drag one entry to the left selects the next skin, priced in coins.
    Drag({700, 540}, {467, 540}, 60);
    Seconds(1);
    Seconds(1);
    EXPECT_EQ(events, 1);
    CharacterButton* ember = shop->SelectedButton();
    ASSERT_NE(ember, nullptr);
    // Asserted before the name is read, so an entry without skin settings stops the test with its
    // object name instead of dereferencing null.
    ASSERT_NE(ember->GetSkinSettings(), nullptr) << ember->Owner().Name();
    EXPECT_EQ(ember->GetSkinSettings()->Name(), "Ember");
    // The slow drag ran from 700 to 467, which is 233 pixels or one full entry. The content moves
    // left, hence the negative position, and the half-unit tolerance absorbs what the snap
    // animation leaves over.
    EXPECT_NEAR(shop->GetParts().skinsParent->AnchoredPosition().x, -233, 0.5f);
    EXPECT_TRUE(Shown(shop->GetParts().buttonCoins));
    EXPECT_EQ(TextOf(shop->GetParts().coinsAmountText), "x200");

    // The wheel steps one entry each way.
    Wheel({540, 540}, {0, -1});
    Seconds(0.5f);
    EXPECT_EQ(shop->SelectedButton()->GetSkinSettings()->Name(), "Tidepool");
    Wheel({540, 540}, {0, 1});
    Seconds(0.5f);
    EXPECT_EQ(shop->SelectedButton(), ember);
    EXPECT_EQ(events, 3);

    Tap(shop->GetParts().buttonCoins);
    // The seeded 500 coins less the 200 shown on the price button.
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), 300);
    EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Ember");
    EXPECT_TRUE(ember->IsUsedShown());
    // The worn mark moves instead of being added: the first skin must lose it when Ember gains it.
    EXPECT_FALSE(shop->CharacterButtons()[0].Get()->IsUsedShown());
    // Once bought, the skin shows the use button in place of a price, but disabled, because buying
    // it has already put it on.
    EXPECT_TRUE(Shown(shop->GetParts().buttonUse));
    EXPECT_FALSE(shop->GetParts().buttonUse->IsInteractable());

    // The next run wears it: a reload builds the skin manager from the store.
    GameManager::Instance()->Reload();
    world->StepFrames(2);
    StepUntilLevelScene();
    // The shop and ember pointers belong to the scene that was replaced, so the check goes through
    // Instance() again.
    ASSERT_NE(SkinManager::Instance(), nullptr);
    EXPECT_EQ(SkinManager::Instance()->CurrentSkinName(), "Ember");
}

TEST_F(ShopFlow, ListingPerPlaceClaimAndAdvertProgress) {
    Seed([](PreferencesStore& s) {
        s.SetInt("SKIN_Orchard", 3);  // cost 4: progress complete
        s.SetInt("SKIN_Comet", 1);    // cost 2 in adverts
    });
    Start();
    auto* shop = Show<ShopScreen>("Shop");
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> listed = ListedSkins(*shop);
    // Searches the snapshot of names taken just after the shop opened, so later purchases in this
    // test don't affect these four checks.
    auto has = [&](const char* name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };
    // Progress is full at one below the cost: Orchard's 3 of 4 is complete and gets it listed,
    // while Glacier, with cost 6, would need 5. The last unit is left for the claim itself.
    EXPECT_TRUE(has("Orchard"));
    EXPECT_FALSE(has("Glacier"));  // win progress 0 of 5
    EXPECT_FALSE(has("Sundial"));  // daily, not open
    EXPECT_FALSE(has("Clover"));

    // Selects by calling the button directly, so the entry doesn't have to be scrolled into view
    // first, then gives the row 30 frames to react. Returns null when the skin isn't listed.
    auto select = [&](const char* name) -> CharacterButton* {
        for (const auto& b : shop->CharacterButtons())
            if (b.Get()->GetSkinSettings()->Name() == name) {
                b.Get()->Select();
                world->StepFrames(30);
                return b.Get();
            }
        return nullptr;
    };
    select("Orchard");
    EXPECT_TRUE(Shown(shop->GetParts().buttonRWs));
    // The same advert button serves both kinds of skin: a finished win-progress skin reads CLAIM,
    // while an advert-priced one shows adverts watched against the price, as with Comet's 1/2
    // below.
    EXPECT_EQ(TextOf(shop->GetParts().rwAmountText), "CLAIM");

    CharacterButton* comet = select("Comet");
    ASSERT_NE(comet, nullptr);
    EXPECT_EQ(TextOf(shop->GetParts().rwAmountText), "1/2");
    Tap(shop->GetParts().buttonRWs);  // the advert that reaches the price opens and wears it
    EXPECT_TRUE(comet->GetSkinSettings()->IsOpen(*world));
    EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Comet");
    EXPECT_TRUE(Shown(shop->GetParts().buttonUse));

    // Closing after a preview shows the worn skin again.
    std::vector<std::string> announced;
    // Subscribed only after Comet was bought, so the list starts with the preview and not with
    // that purchase.
    SkinManager::Instance()->OnChangeSkin.Add([&](SkinSettingsPtr s) { announced.push_back(s->Name()); });
    select("Pebble");
    Tap(shop->GetParts().closeButton);
    // A preview announces a skin without wearing it, and closing must announce the worn one again.
    // Only the first and last entries are pinned, so extra announcements in between are allowed.
    ASSERT_GE(announced.size(), 2u);
    EXPECT_EQ(announced.front(), "Pebble");
    EXPECT_EQ(announced.back(), "Comet");
    // The screen stays active while it animates out, so it is looked up only after a second.
    Seconds(1);
    EXPECT_EQ(Screens().GetActiveScreen<AnimatedScreen>("Shop"), nullptr);
    EXPECT_TRUE(log.Contains("interstitial requested: SHOP_CLOSE"));
}

TEST_F(ShopFlow, ADragStartedDuringASnapStopsItWhereItIs) {
    Start();
    auto* shop = Show<ShopScreen>("Shop");
    ASSERT_NE(shop, nullptr);
    MagnetScrollRect* row = shop->GetParts().scrollRect;
    UiRect* content = shop->GetParts().skinsParent;
    // Entry 4 rests at -4 * 233 = -932. After six frames the content must be more than 10 units
    // away from both ends, otherwise the snap would not be in flight and the test would prove
    // nothing.
    row->MoveToPosition(4);
    world->StepFrames(6);
    const float during = content->AnchoredPosition().x;
    ASSERT_LT(during, -10);
    ASSERT_GT(during, -4 * 233 + 10);
    // Called directly with a default event, so no pointer movement shifts the content and any
    // change afterwards could only come from the snap still running.
    row->OnBeginDrag(PointerEvent{});
    world->StepFrames(20);
    // Exact equality is intended: over 20 frames the content may not creep at all.
    EXPECT_EQ(content->AnchoredPosition().x, during);
}

// ---------------------------------------------------------------- tracks

using TracksFlow = ShippedGameScene;

TEST_F(TracksFlow, ListBuildsOneBlockAtATimeWithThePlayableRule) {
    Seed([](PreferencesStore& s) {
        s.SetInt("483caab9-5f5d-50c8-9b83-db46ad964791", 1);  // Mossglass Evening, the first track, is open
    });
    Start();
    auto* tracks = Show<TracksScreen>("Tracks");
    ASSERT_NE(tracks, nullptr);
    const auto& catalogue = LevelsSystem::Instance()->LevelDatasets();
    // Blocks are added over several frames, so the list may or may not be complete when Show
    // returns. The height of 3400 applies only until then; the finished list is sized at 193 per
    // block.
    if (!tracks->IsBuilt()) {
        EXPECT_EQ(tracks->GetParts().tracksParent->Size().y, 3400);
    }
    Seconds(1);
    ASSERT_TRUE(tracks->IsBuilt());
    ASSERT_EQ(tracks->Blocks().size(), catalogue.size());
    EXPECT_EQ(tracks->GetParts().tracksParent->Size().y, 193.0f * float(catalogue.size()));
    // First (open), second (the next closed one) playable; the rest for sale in their payment mode.
    for (size_t i = 0; i < catalogue.size(); ++i) {
        TrackBlock* block = tracks->Blocks()[i].Get();
        SCOPED_TRACE(catalogue[i]->SongName);
        // Playable means every open track plus the next closed one. The seed opens track 0, which
        // moves the "next closed" place to track 1.
        EXPECT_EQ(block->IsPlayable(), i < 2);
        if (i >= 2) {
            EXPECT_EQ(Shown(block->GetParts().coinsButtonBuy),
                      catalogue[i]->PaymentMode == PaymentMode::Coins);
            EXPECT_EQ(Shown(block->GetParts().rwButtonBuy), catalogue[i]->PaymentMode == PaymentMode::RWs);
            // The coins label carries the cost in both payment modes, even where the coins button
            // itself is hidden.
            EXPECT_EQ(TextOf(block->GetParts().coinsText), std::to_string(catalogue[i]->Cost));
        }
        // The hard marker is tested for existence, not visibility: a block for a track of another
        // difficulty has no such object at all.
        EXPECT_EQ(block->GetParts().isHardObject != nullptr,
                  catalogue[i]->SongDifficulty == SongDifficulty::Hard);
        // No score is stored in this test, so the record object stays hidden while its label still
        // holds a zero.
        EXPECT_FALSE(block->GetParts().scoreRecordObject->ActiveSelf());
        EXPECT_EQ(TextOf(block->GetParts().scoreRecordText), "0");
    }
}

TEST_F(TracksFlow, WheelScrollsTheListAndAClosedScreenBuildsNoMoreBlocks) {
    Start();
    auto* tracks = Show<TracksScreen>("Tracks");
    Seconds(1);
    // Wheel down pushes the list up (the shipped list fits the view, so it springs back).
    Wheel({540, 900}, {0, -2});
    // Read right after the wheel step, before the spring back can reverse the motion. Positive y
    // is upwards.
    EXPECT_GT(tracks->GetParts().scroll->Velocity().y, 0);
    tracks->HideImmediately();
    world->StepFrames(2);

    // Closed while building: no block appears afterwards.
    tracks = dynamic_cast<TracksScreen*>(Screens().ShowScreen("Tracks"));
    ASSERT_NE(tracks, nullptr);
    world->StepFrames(8);
    // Guards the premise: after eight frames the build must still be unfinished, or closing now
    // would not interrupt anything.
    ASSERT_FALSE(tracks->IsBuilt());
    tracks->Exit();  // the close button's action (input is blocked while the screen opens)
    // Longer than the one second that is enough to complete the list elsewhere in these tests, so
    // a build that had kept running would have left blocks behind.
    Seconds(2);
    EXPECT_EQ(Screens().GetActiveScreen<AnimatedScreen>("Tracks"), nullptr);
    // Searches the whole world, so it also proves that the blocks of the first showing and those
    // made in the eight frames are gone.
    EXPECT_EQ(world->FindFirst<TrackBlock>(true), nullptr);
}

TEST_F(TracksFlow, TheDiscOffersOnlyLockedAdvertTracksAfterTheFirst) {
    Start();
    const auto& catalogue = LevelsSystem::Instance()->LevelDatasets();
    std::vector<size_t> expected;
    // Starts at 1 because the first track is never offered, however it is priced.
    for (size_t i = 1; i < catalogue.size(); ++i)
        if (catalogue[i]->PaymentMode == PaymentMode::RWs) expected.push_back(i);
    ASSERT_FALSE(expected.empty());
    // Candidates returns catalogue indices in ascending order, so the comparison covers both the
    // choice and the order.
    EXPECT_EQ(RWDisk::Candidates(catalogue, Prefs()), expected);
    for (size_t i : expected)
        catalogue[i]->Unlock(Prefs());
    EXPECT_TRUE(RWDisk::Candidates(catalogue, Prefs()).empty());
}

TEST_F(TracksFlow, BuyATrackWithCoinsAndItStarts) {
    Seed([](PreferencesStore& s) { s.SetInt("COINS", 400); });
    Start();
    auto* tracks = Show<TracksScreen>("Tracks");
    ASSERT_NE(tracks, nullptr);
    Seconds(1);
    // Copies the shared pointer, since the track's cost and GUID are still needed after the
    // purchase has loaded a new scene.
    const LevelDatasetPtr basalt = LevelsSystem::Instance()->LevelDatasets()[1];
    TrackBlock* block = tracks->Blocks()[1].Get();
    // No track is open in this store, so track 0 itself takes the "next closed" place and track 1
    // is for sale. In the list test above, opening track 0 made track 1 playable.
    ASSERT_FALSE(block->IsPlayable());
    Tap(block->GetParts().coinsButtonBuy);
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), 400 - basalt->Cost);
    EXPECT_EQ(OnDisk().GetInt(basalt->GUID, 0), 1);
    EXPECT_EQ(OnDisk().GetString("SELECTED_LEVEL", ""), basalt->GUID);
    // The last use of block: the next line steps into the new scene, and the block belongs to the
    // old one.
    EXPECT_FALSE(Shown(block->GetParts().coinsButtonBuy));
    StepUntilLevelScene();
    EXPECT_EQ(LevelsSystem::Instance()->CurrentLevelDataset()->GUID, basalt->GUID);
}

TEST_F(TracksFlow, TooFewCoinsLeavesTheTrackForSale) {
    Seed([](PreferencesStore& s) { s.SetInt("COINS", 10); });
    Start();
    auto* tracks = Show<TracksScreen>("Tracks");
    Seconds(1);
    TrackBlock* block = tracks->Blocks()[1].Get();
    Tap(block->GetParts().coinsButtonBuy);
    // A refused purchase must leave everything as it was: the balance, the price button and the
    // stored track selection.
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), 10);
    EXPECT_TRUE(Shown(block->GetParts().coinsButtonBuy));
    EXPECT_EQ(OnDisk().GetString("SELECTED_LEVEL", ""), "");
}

TEST_F(TracksFlow, PreviewTimingsAndAtMostTwoPreviewsDecoded) {
    Start();
    auto* tracks = Show<TracksScreen>("Tracks");
    Seconds(1);
    AudioSource* source = tracks->GetParts().previewAudioSource;
    TrackBlock* second = tracks->Blocks()[1].Get();
    Tap(second->GetParts().previewButton->Owner());
    ASSERT_TRUE(source->Clip());
    EXPECT_TRUE(source->IsPlaying());
    // The preview starts 30 seconds into the track; the 0.2 tolerance covers the frames that the
    // tap itself takes.
    EXPECT_NEAR(source->Time(), 30.0, 0.2);
    EXPECT_LT(source->Volume(), 0.7f);
    // The volume starts below 0.7 and must have reached it by now, so the fade-in takes no longer
    // than about 0.6 s.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
    Seconds(2.6f);  // 3 s after the start the fade-out begins
    EXPECT_LT(source->Volume(), 0.7f);
    EXPECT_TRUE(source->IsPlaying());
    // About 0.6 + 2.6 + 1.2 = 4.4 s after the tap the fade-out is over. Playback has stopped, and
    // both the clip and the previewed track are let go.
    Seconds(1.2f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_EQ(tracks->PreviewDataset(), nullptr);

    // Every track previewed in turn, each cutting the one before.
    std::vector<std::weak_ptr<AudioClip>> clips;
    for (const auto& ref : tracks->Blocks()) {
        Tap(ref.Get()->GetParts().previewButton->Owner());
        EXPECT_LT(source->Volume(), 0.2f) << "a cut preview starts the next from silence";
        Seconds(0.3f);
        if (source->Clip()) clips.push_back(source->Clip());
    }
    int decoded = 0;
    // A clip object may outlive its samples, so only those that still exist and are loaded count.
    for (const auto& w : clips)
        if (auto c = w.lock(); c && c->IsLoaded()) ++decoded;
    EXPECT_LE(decoded, 2);
    // Shows that nearly every block did produce a clip; without this, the limit of two could pass
    // merely because no preview had started.
    EXPECT_GE(clips.size(), tracks->Blocks().size() - 1);
}

// ---------------------------------------------------------------- daily rewards

using DailyFlow = ShippedGameScene;

TEST_F(DailyFlow, ClaimsByDateDoubleAndSkinPrizes) {
    Start();
    auto* daily = Show<_7DaysScreen>("7Days");
    ASSERT_NE(daily, nullptr);
    const auto& parts = daily->GetParts();
    EXPECT_TRUE(Shown(parts.claimButton));
    EXPECT_TRUE(Shown(parts.doubleButton));
    EXPECT_FALSE(Shown(parts.closeButton));  // a waiting prize is claimed first
    const int32_t before = CoinsManager::Instance()->CoinsAmount();
    Tap(parts.claimButton);
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), before);  // credited when the mark is in
    // The claim mark animates in first, and the coins are credited at its end, so an early check
    // would still see the old balance.
    Seconds(0.6f);
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), before + 50);
    EXPECT_EQ(OnDisk().GetInt("DAILY_COUNT", 0), 1);
    EXPECT_EQ(OnDisk().GetString("LAST_DATE_7DAYS", ""), "07/03/2026");
    EXPECT_TRUE(Shown(parts.closeButton));
    EXPECT_FALSE(Shown(parts.claimButton));
    Tap(parts.closeButton);
    world->StepFrames(2);

    // The same date again: nothing to claim.
    daily = Show<_7DaysScreen>("7Days");
    EXPECT_TRUE(Shown(daily->GetParts().closeButton));
    EXPECT_FALSE(Shown(daily->GetParts().claimButton));
    daily->HideImmediately();
    world->StepFrames(2);

    // Three days later the next prize (100), doubled by an advert.
    clock->AdvanceDays(3);
    daily = Show<_7DaysScreen>("7Days");
    Tap(daily->GetParts().doubleButton);
    Seconds(0.6f);
    // The second prize is 100, doubled to 200, on top of the 50 from the first claim.
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), before + 50 + 200);
    // Three days passed but the count rises by one: missed days delay the series without skipping
    // prizes.
    EXPECT_EQ(OnDisk().GetInt("DAILY_COUNT", 0), 2);
    daily->HideImmediately();
    world->StepFrames(2);

    // The clock set back a day: a claim again; prize 3 is a skin, without doubling.
    clock->AdvanceDays(-1);
    daily = Show<_7DaysScreen>("7Days");
    EXPECT_FALSE(Shown(daily->GetParts().doubleButton));
    // A claim depends on the date differing from the last claimed one, not on being later. The
    // last claim was on day +3 and the clock now says day +2, so a prize is waiting.
    EXPECT_TRUE(Shown(daily->GetParts().claimButton));
    Tap(daily->GetParts().claimButton);
    Seconds(0.6f);
    SkinSettingsPtr sundial = SkinManager::Instance()->Find("Sundial");
    // A skin prize is opened and put on in one go, and it advances the day count just as coins do.
    EXPECT_TRUE(sundial->IsOpen(*world));
    EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Sundial");
    EXPECT_EQ(OnDisk().GetInt("DAILY_COUNT", 0), 3);
}

TEST_F(DailyFlow, StoredValuesThatAreNotDatesOrCountsAreReadSafely) {
    Seed([](PreferencesStore& s) {
        s.SetString("LAST_DATE_7DAYS", "yesterday");
        s.SetInt("DAILY_COUNT", 7);
    });
    Start();
    auto* daily = Show<_7DaysScreen>("7Days");
    // The unreadable text is reported in the log, and the screen still opens.
    EXPECT_TRUE(log.Contains("is not a date"));
    // The series is over: nothing to give, only the close button.
    EXPECT_TRUE(Shown(daily->GetParts().closeButton));
    EXPECT_FALSE(Shown(daily->GetParts().claimButton));
    daily->HideImmediately();
    world->StepFrames(2);
    // Written to the running game's store, since Seed only serves a game that hasn't started yet.
    // Showing the screen again reads the new count.
    Prefs().SetInt("DAILY_COUNT", -3);
    daily = Show<_7DaysScreen>("7Days");
    // A negative count is read as 0, so the series begins again at its first prize.
    EXPECT_EQ(daily->CountDays(), 0);
    EXPECT_TRUE(Shown(daily->GetParts().claimButton));  // an unreadable date counts as no claim
}

// ---------------------------------------------------------------- lucky boxes

using LuckyFlow = ShippedGameScene;

TEST_F(LuckyFlow, FirstBoxFreeThenOnePerAdvertUpToNine) {
    Seed([](PreferencesStore& s) { s.SetInt("LUCKY_BONUS", 1); });
    Start();
    auto* lucky = Screens().GetActiveScreen<LuckyScreen>("Lucky");  // shown by the game at start
    ASSERT_NE(lucky, nullptr);
    // Input is blocked while a screen opens, so the first tap has to wait.
    world->StepFrames(40);
    const auto& boxes = lucky->Boxes();
    ASSERT_EQ(boxes.size(), 9u);
    // A multiset ignores the order in which amounts were dealt to the boxes but still counts
    // repeated amounts, so each reward must be used exactly as often as it is configured.
    std::multiset<int32_t> amounts;
    for (const auto& b : boxes)
        amounts.insert(b.Get()->Count());
    EXPECT_EQ(amounts,
              std::multiset<int32_t>(lucky->GetParts().rewards.begin(), lucky->GetParts().rewards.end()));

    const int32_t before = CoinsManager::Instance()->CoinsAmount();
    Tap(boxes[0].Get()->Owner());
    // The bonus is spent when the free box is opened, not when the screen appears.
    EXPECT_EQ(OnDisk().GetInt("LUCKY_BONUS", -1), 0);
    EXPECT_TRUE(lucky->GetParts().rwObject->ActiveSelf());
    EXPECT_FALSE(lucky->GetParts().tipObject->ActiveSelf());
    Tap(boxes[1].Get()->Owner());  // blocked until an advert is watched
    // Leaves time for an opening animation, so a box that had wrongly accepted the tap would be
    // caught here.
    Seconds(1);
    EXPECT_FALSE(boxes[1].Get()->IsOpened());
    int64_t expected = before + boxes[0].Get()->Count();
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), expected);

    Button* more = lucky->GetParts().rwObject->Find<Button>();
    // The free box was index 0, so the eight others need one advert each, and the balance must
    // grow by exactly the amounts shown in them.
    for (size_t i = 1; i < boxes.size(); ++i) {
        Tap(more);
        Tap(boxes[i].Get()->Owner());
        Seconds(1);
        EXPECT_TRUE(boxes[i].Get()->IsOpened()) << i;
        expected += boxes[i].Get()->Count();
    }
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), expected);
    Tap(more);  // a ninth advert unlocks nothing more
    // Eight adverts in the loop plus this one make 9. The advert object stays visible, but the
    // boxes no longer take touches.
    EXPECT_EQ(lucky->CountRWs(), 9);
    EXPECT_TRUE(lucky->GetParts().rwObject->ActiveSelf());
    EXPECT_FALSE(lucky->GetParts().buttonsCanvas->BlocksRaycasts());
}

TEST_F(LuckyFlow, ClosingBeforeABoxKeepsTheBonus) {
    Seed([](PreferencesStore& s) { s.SetInt("LUCKY_BONUS", 1); });
    Start();
    auto* lucky = Screens().GetActiveScreen<LuckyScreen>("Lucky");
    ASSERT_NE(lucky, nullptr);
    world->StepFrames(40);
    Tap(lucky->GetParts().closeButton);
    // Leaving without opening a box spends nothing, so the stored bonus still stands.
    EXPECT_EQ(OnDisk().GetInt("LUCKY_BONUS", 0), 1);
    EXPECT_TRUE(log.Contains("interstitial requested: LUCKY_SCREEN_CLOSE"));
}

// ---------------------------------------------------------------- roulette and win-skin progress

using WinFlow = ShippedGameScene;

TEST_F(WinFlow, RouletteRewardThenTheWinSkinScreenThenTheNextTrack) {
    Start();
    CoinsManager::Instance()->AddCoins(40);  // the run's pick-ups
    // Taken after the pick-ups, so it already contains the 40 coins that the roulette is about to
    // multiply.
    const int32_t before = CoinsManager::Instance()->CoinsAmount();
    Canvas& host = MakeCanvas(*world, "WinHost", 10);
    // The roulette is built on a canvas of its own, so no run has to be played to its end. It gets
    // the host's touch receiver, which it switches off once the reward is claimed.
    Roulette& roulette =
        BuildRoulette(*world, host.GetTransform(), {0, 0}, host.Owner().Find<TouchReceiver>());
    world->StepFrames(1);
    EXPECT_EQ(roulette.ClaimsCoins(), 40);
    int guard = 0;
    // The multiplier changes as the pointer moves, so the test steps frame by frame until it reads
    // 3. The limit of 600 frames turns a value that never comes into a failed assertion instead of
    // an endless loop.
    while (roulette.XMultiplier() != 3 && guard++ < 600)
        world->StepFrames(1);
    ASSERT_EQ(roulette.XMultiplier(), 3);
    Button* claim = roulette.Owner().FindInChildren<Button>();
    Tap(claim);
    // The claim adds 40 * 3 = 120 on top of the 40 already in the balance; the pick-ups aren't
    // taken back first.
    EXPECT_EQ(CoinsManager::Instance()->CoinsAmount(), before + 120);
    EXPECT_FALSE(host.Owner().Find<TouchReceiver>()->Enabled());
    Seconds(0.6f);
    auto* character = Screens().GetActiveScreen<CharacterScreen>("Character");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->Skin()->Name(), "Orchard");  // the collection's first win-progress skin
    // The new screen ignores touches while it opens.
    world->StepFrames(40);
    Tap(character->GetParts().nextStageObject);
    Seconds(0.2f);
    EXPECT_TRUE(log.Contains("interstitial requested: NEXT_STAGE"));
    StepUntilLevelScene();
    EXPECT_EQ(Screens().GetActiveScreen<AnimatedScreen>("Character"), nullptr);
}

TEST_F(WinFlow, CharacterScreenStepsOfACostSixSkin) {
    // One row per starting point. Progress is the stored count over cost minus one, so with cost 6
    // each step is 20%: 0 goes to 1 (20%), 4 goes to 5 (100%), and 5 stays at 5 because the last
    // unit is the unlock itself.
    struct Case {
        int32_t stored;
        const char* first;
        const char* counted;
        int32_t storedAfter;
        bool badge, unlock;
    } cases[] = {{0, "0%", "20%", 1, true, false},
                 {4, "80%", "100%", 5, false, true},
                 {5, "100%", "100%", 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Seed([&](PreferencesStore& s) { s.SetInt("SKIN_Glacier", c.stored); });
        Start();
        SkinSettingsPtr glacier = SkinManager::Instance()->Find("Glacier");
        ASSERT_EQ(glacier->Cost(), 6);
        auto* screen = dynamic_cast<CharacterScreen*>(Screens().ShowScreen("Character", glacier));
        ASSERT_NE(screen, nullptr);
        const auto& parts = screen->GetParts();
        EXPECT_EQ(TextOf(parts.textOpenProgress), c.first);
        // The step is stored as soon as the screen is shown, while the label still has the old
        // percentage. Closing during the animation therefore can't lose it.
        EXPECT_EQ(OnDisk().GetInt("SKIN_Glacier", -1), c.storedAfter);
        Seconds(2);
        EXPECT_EQ(TextOf(parts.textOpenProgress), c.counted);
        // The badge offering an extra step counts as visible once its scale has passed 0.9; at
        // full progress there is no step left to offer.
        EXPECT_EQ(parts.rw20T->GetTransform().LocalScale().x > 0.9f, c.badge);
        EXPECT_EQ(Shown(parts.unlockObject), c.unlock);
        // Exactly one of the two buttons is up: unlock at full progress, next stage otherwise.
        EXPECT_EQ(Shown(parts.nextStageObject), !c.unlock);
        if (c.stored == 0) {
            EXPECT_NEAR(parts.skinImage->FillAmount(), 0.2f, 1e-4f);
            // A rewarded extra step animates and stores one more.
            Tap(parts.rw20T->Owner());
            // As with the free step, the count is stored at the tap and the label catches up
            // later, from 20% to 40%.
            EXPECT_EQ(OnDisk().GetInt("SKIN_Glacier", -1), 2);
            Seconds(2);
            EXPECT_EQ(TextOf(parts.textOpenProgress), "40%");
        }
        if (c.stored == 5) {
            Tap(parts.unlockObject);
            EXPECT_TRUE(glacier->IsOpen(*world));
            EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Glacier");
            // Unlocking replaces the percentage with a single space and brings up the next-stage
            // button, which had been held back.
            EXPECT_EQ(TextOf(parts.textOpenProgress), " ");
            EXPECT_TRUE(Shown(parts.nextStageObject));
        }
        // Ends this game before the next case seeds the store and starts another one.
        world.reset();
    }
}

TEST_F(WinFlow, CharacterScreenOfACostOneSkinOffersTheUnlockAtOnce) {
    Start();
    // Describes a skin that exists only in this test, with cost 1. Cost minus one is then 0, so
    // there are no progress steps and no percentage can be derived by division.
    nlohmann::json j = {{"_boostPercent", 5}, {"_paymentMode", "RWs"},
                        {"_cost", 1},         {"_placeClaim", "WinProgress"},
                        {"_isOpen", false},   {"SpriteTransparent", nullptr},
                        {"Sprite", nullptr},  {"SkinPrefab", "Skins/Looks/Pebble.json"},
                        {"_rwCounter", 0}};
    auto r = SkinSettings::FromJson(j, AssetSource{"Skins/Solo.json", "Solo"});
    ASSERT_TRUE(r.Ok());
    auto skin = std::make_shared<const SkinSettings>(r.Value());
    auto* screen = dynamic_cast<CharacterScreen*>(Screens().ShowScreen("Character", SkinSettingsPtr(skin)));
    ASSERT_NE(screen, nullptr);
    Seconds(2);
    // With no steps to count, the label stays at 0% even though the unlock is already offered,
    // unlike a cost 6 skin, which shows 100% at that point.
    EXPECT_EQ(TextOf(screen->GetParts().textOpenProgress), "0%");
    EXPECT_TRUE(Shown(screen->GetParts().unlockObject));
    EXPECT_FALSE(Shown(screen->GetParts().nextStageObject));
    // Showing the screen took no progress step, because a single unit of cost is the unlock
    // itself.
    EXPECT_EQ(skin->RWCounter(), 0);
}

}  // namespace
}  // namespace sb
