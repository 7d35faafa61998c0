// Skins: the worn skin read from the store, progress counters restored and stepped by adverts, buying
// for coins, previews, and the order GetWinSkin picks in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/SkinTestScene.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

using test::MakeSkin;

// Exercises the skin manager, the skins and the wallet across launches, where each Start call
// builds the scene on the preferences left on disk. Loops over cases call Wipe first, since an
// opened skin or a spent balance from one case would change the next; tests that call Start twice
// without it check what survives a reload. Adverts complete inside TryBuy here, so purchases are
// checked straight after the call, with no frames stepped.
struct Skins : test::SkinScene {};

TEST_F(Skins, TheWornSkinIsTheStoredOneWhileItIsInTheCollection) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // "CURRENT_SKIN"; none: a fresh install
        std::string worn;
    };
    // Pebble stands first in the collection and is therefore the fallback. An empty stored name is
    // not the same as a missing key, yet both lead to Pebble.
    const Case cases[] = {
        {"fresh install", std::nullopt, "Pebble"},
        {"a stored skin", "Ember", "Ember"},
        {"a skin removed from the collection", "Retired", "Pebble"},
        {"an empty name", "", "Pebble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true),
               MakeSkin("Ember", PaymentMode::Coins, 200)},
              [&](PreferencesStore& p) {
                  if (c.stored) p.SetString("CURRENT_SKIN", *c.stored);
              });
        ASSERT_NE(skinsManager->CurrentSkin(), nullptr);
        EXPECT_EQ(skinsManager->CurrentSkin()->Name(), c.worn);
        // The fallback text "absent" tells a missing key apart from a stored empty string.
        EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", "absent"), c.stored.value_or("absent"))
            << "falling back stores nothing";
        // Start subscribes to OnChangeSkin before the new components' creation runs, so an
        // announcement made at start-up would have been recorded.
        EXPECT_TRUE(shown.empty()) << "start-up announces nothing";
    }
}

TEST_F(Skins, ALaterSkinOfTheSameNameReplacesTheEarlierInTheMap) {
    auto early = MakeSkin("Twin", PaymentMode::Coins, 1);
    auto late = MakeSkin("Twin", PaymentMode::Coins, 2);
    Start({early, late});
    // Nothing is stored, so the fallback picks the first entry, `early`. Getting `late` back shows
    // that the worn skin is resolved by name, where the second Twin has taken the place of the
    // first.
    EXPECT_EQ(skinsManager->CurrentSkin(), late);
    EXPECT_EQ(skinsManager->AllSkinSettings().size(), 2u) << "the collection itself keeps both";
}

TEST_F(Skins, AnAdvertPricedSkinStepsItsStoredCounterToOpening) {
    auto comet = MakeSkin("Comet", PaymentMode::RWs, 3);
    Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true), comet});
    int successes = 0;
    // With a cost of 3 the first two adverts store the plain count, while the third reaches the
    // cost and stores the opened value 1000 instead of 3.
    const int32_t stored[] = {1, 2, 1000};
    for (int32_t expected : stored) {
        SCOPED_TRACE(expected);
        EXPECT_FALSE(comet->IsOpen(*world));
        // The success step runs after every completed advert, not just the one that opens the
        // skin, hence three successes below.
        comet->TryBuy(*world, [&] { ++successes; });
        EXPECT_EQ(Stored("SKIN_Comet"), expected) << "every step is saved at once";
        EXPECT_EQ(BuySoundPlayed(), expected == 1000) << "the Buy sound comes with opening only";
    }
    EXPECT_TRUE(comet->IsOpen(*world));
    // The counter in memory stays at the 3 adverts watched although the disk holds 1000; a later
    // launch that reads 1000 reports that number instead.
    EXPECT_EQ(comet->RWCounter(), 3);
    EXPECT_EQ(successes, 3);
    EXPECT_EQ(wallet->CoinsAmount(), 100) << "adverts cost no coins";

    comet->TryBuy(*world, [&] { ++successes; });
    EXPECT_EQ(successes, 3) << "an open skin is not sold again";

    Start({comet});  // the next launch restores the counter and keeps the skin open
    EXPECT_TRUE(comet->IsOpen(*world));
}

TEST_F(Skins, StoredCountersOpenOrRestoreSkins) {
    struct Case {
        const char* what;
        PaymentMode mode;
        int32_t cost;
        std::optional<int32_t> stored;
        int32_t counter;  // RWCounter after start-up
        bool open;
        int32_t storedAfter;  // the key on disk after start-up (-12345: absent)
        bool logged;
    };
    // A stored value of 100 or more opens a skin in either mode, even when an advert skin costs
    // 200. Below that an advert skin compares the counter with its cost: 2 of 3 stays closed,
    // while 3 of 3 or 7 of 3 opens, logs a warning and rewrites the key to 1000. A negative
    // counter reads as 0 in memory, but the key keeps -4. A coin skin never takes over the stored
    // number, so its counter stays 0.
    const Case cases[] = {
        {"nothing stored", PaymentMode::RWs, 3, std::nullopt, 0, false, -12345, false},
        {"two adverts watched", PaymentMode::RWs, 3, 2, 2, false, 2, false},
        {"100 from elsewhere", PaymentMode::RWs, 200, 100, 100, true, 100, false},
        {"opened before", PaymentMode::RWs, 3, 1000, 1000, true, 1000, false},
        {"a counter that already reached the cost", PaymentMode::RWs, 3, 3, 3, true, 1000, true},
        {"a counter above the cost", PaymentMode::RWs, 3, 7, 7, true, 1000, true},
        {"a counter below zero", PaymentMode::RWs, 3, -4, 0, false, -4, true},
        {"a coin skin keeps its asset counter", PaymentMode::Coins, 500, 2, 0, false, 2, false},
        {"a coin skin opened from elsewhere", PaymentMode::Coins, 500, 100, 0, true, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        auto skin = MakeSkin("Lantern", c.mode, c.cost);
        // The capture has to exist before Start, because the counters are restored, and the
        // warnings logged, during start-up.
        LogCapture log;
        Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true), skin},
              [&](PreferencesStore& p) {
                  if (c.stored) p.SetInt("SKIN_Lantern", *c.stored);
              });
        EXPECT_EQ(skin->RWCounter(), c.counter);
        EXPECT_EQ(skin->IsOpen(*world), c.open);
        EXPECT_EQ(Stored("SKIN_Lantern"), c.storedAfter);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "SkinSettings Lantern"), c.logged);
    }
}

TEST_F(Skins, AStepAfterACounterBelowZeroStartsFromOne) {
    auto skin = MakeSkin("Lantern", PaymentMode::RWs, 3);
    Start({skin}, [](PreferencesStore& p) { p.SetInt("SKIN_Lantern", -4); });
    // The step counts from the 0 held in memory and not from the stored -4, which would have given
    // -3.
    skin->AddRW(*world);
    EXPECT_EQ(Stored("SKIN_Lantern"), 1);
}

TEST_F(Skins, BuyingForCoinsOpensAndWithdrawsOnlyWhenTheWalletPays) {
    struct Case {
        const char* what;
        int32_t balance;
        bool alreadyOpen;
        bool bought;
        int32_t balanceAfter;
    };
    // The price is 200 throughout: 500 leaves 300, exactly 200 is enough and leaves 0, and 199 is
    // refused with nothing withdrawn.
    const Case cases[] = {
        {"more than the price", 500, false, true, 300},
        {"exactly the price", 200, false, true, 0},
        {"one coin short", 199, false, false, 199},
        {"already open", 500, true, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        auto ember = MakeSkin("Ember", PaymentMode::Coins, 200);
        Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true), ember},
              [&](PreferencesStore& p) {
                  p.SetInt("COINS", c.balance);
                  if (c.alreadyOpen) p.SetInt("SKIN_Ember", 1000);
              });
        std::vector<int32_t> amounts;
        // Subscribed after Start, so the balance read at start-up is not counted and one purchase
        // must give exactly one change.
        wallet->OnChangeAmount.Add([&](int32_t a) { amounts.push_back(a); });
        int successes = 0;
        // Openness is checked inside the callback because after TryBuy returns the order of
        // opening and reporting success can no longer be seen.
        ember->TryBuy(*world, [&] {
            ++successes;
            EXPECT_TRUE(ember->IsOpen(*world)) << "the skin is open when the success step runs";
        });
        EXPECT_EQ(successes, c.bought ? 1 : 0);
        EXPECT_EQ(wallet->CoinsAmount(), c.balanceAfter);
        EXPECT_EQ(Stored("COINS"), c.balanceAfter);
        EXPECT_EQ(amounts.size(), c.bought ? 1u : 0u);
        // An already open skin stays open without being bought, so being open does not by itself
        // prove a sale.
        EXPECT_EQ(ember->IsOpen(*world), c.bought || c.alreadyOpen);
        EXPECT_EQ(BuySoundPlayed(), c.bought);
        if (c.bought) {
            EXPECT_EQ(Stored("SKIN_Ember"), 1000);
        }
    }
}

TEST_F(Skins, PreviewsAnnounceWithoutStoringAndWearingStoresWithoutAnnouncing) {
    auto pebble = MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true);
    auto ember = MakeSkin("Ember", PaymentMode::Coins, 200);
    Start({pebble, ember});

    skinsManager->ChangeSkin(ember);
    EXPECT_EQ(shown, std::vector<std::string>{"Ember"});
    EXPECT_EQ(skinsManager->CurrentSkin(), pebble) << "a preview is not worn";
    // Asked of the live store and not of the disk, so even a value written but not yet saved would
    // be found.
    EXPECT_FALSE(Prefs().HasKey("CURRENT_SKIN"));

    // Announces the worn skin again, which is how listeners return to Pebble after the preview of
    // Ember.
    skinsManager->UpdateCurrentSkin();
    EXPECT_EQ(shown, (std::vector<std::string>{"Ember", "Pebble"})) << "back to the worn skin";

    skinsManager->SetUsedSkin("Ember");
    EXPECT_EQ(shown.size(), 2u) << "wearing raises nothing";
    EXPECT_EQ(skinsManager->CurrentSkin(), ember);
    EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Ember") << "and is saved at once";

    LogCapture log;
    skinsManager->SetUsedSkin("Retired");
    EXPECT_EQ(skinsManager->CurrentSkin(), ember) << "a name outside the collection is refused";
    EXPECT_EQ(OnDisk().GetString("CURRENT_SKIN", ""), "Ember");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(Skins, GetWinSkinIsTheFirstClosedWinProgressSkinInCollectionOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> openedByCounter;
        std::vector<std::string> openedInMemory;
        std::string expected;  // empty: none
    };
    // Collection: Shop1, Won1 (open in its asset), Won2, Daily1, Won3.
    const Case cases[] = {
        {"skips shop, daily and open skins", {}, {}, "Won2"},
        {"a stored counter above 99 opens", {"SKIN_Won2"}, {}, "Won3"},
        {"opened while loaded", {}, {"Won2"}, "Won3"},
        {"every win-progress skin open", {"SKIN_Won2"}, {"Won3"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wipe();
        std::vector<SkinSettingsPtr> skins = {
            MakeSkin("Shop1", PaymentMode::Coins, 10),
            MakeSkin("Won1", PaymentMode::RWs, 4, PlaceClaim::WinProgress, true),
            MakeSkin("Won2", PaymentMode::RWs, 4, PlaceClaim::WinProgress),
            MakeSkin("Daily1", PaymentMode::Coins, 0, PlaceClaim::Daily),
            MakeSkin("Won3", PaymentMode::RWs, 4, PlaceClaim::WinProgress)};
        // Each listed key gets 100, the lowest value that opens a skin, although the skins cost
        // only 4.
        Start(skins, [&](PreferencesStore& p) {
            for (const auto& key : c.openedByCounter)
                p.SetInt(key, 100);
        });
        for (const auto& name : c.openedInMemory)
            skinsManager->Find(name)->Open(*world);
        // Openness is looked at when GetWinSkin is called: Won2, opened after start-up, is already
        // passed over and Won3 comes next.
        SkinSettingsPtr won = skinsManager->GetWinSkin();
        EXPECT_EQ(won ? won->Name() : std::string(), c.expected);
    }
}

TEST_F(Skins, WinProgressReachesItsCostThroughTheWonTracksAndTheUnlockAdvert) {
    auto glacier = MakeSkin("Glacier", PaymentMode::RWs, 3, PlaceClaim::WinProgress);
    Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true), glacier});
    glacier->AddRW(*world);  // two won tracks: progress complete at Cost - 1
    glacier->AddRW(*world);
    // At 2 of 3 the progress is full but the skin is still closed, so it remains the one to win.
    EXPECT_EQ(skinsManager->GetWinSkin(), glacier);

    // There is no Wipe before this launch, so the 2 steps saved above are what it restores.
    Start({MakeSkin("Pebble", PaymentMode::Coins, 0, PlaceClaim::Shop, true), glacier});  // a reload
    EXPECT_EQ(glacier->RWCounter(), 2) << "the counter comes back from the store";
    // The advert adds the third step, which meets the cost of 3 and opens the skin; with no other
    // win-progress skin left, GetWinSkin then returns null.
    glacier->TryBuy(*world);  // the unlock advert
    EXPECT_TRUE(glacier->IsOpen(*world));
    EXPECT_EQ(skinsManager->GetWinSkin(), nullptr);
}

TEST_F(Skins, WithoutSkinsNothingIsWornOrAnnounced) {
    LogCapture log;
    // A collection whose single entry is null leaves no skin to fall back on.
    Start({nullptr});
    EXPECT_EQ(skinsManager->CurrentSkin(), nullptr);
    skinsManager->UpdateCurrentSkin();
    skinsManager->ChangeSkin(nullptr);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(skinsManager->GetWinSkin(), nullptr);
    // The capture spans start-up and all the calls above, so the missing skin is reported once and
    // the later calls add no errors of their own.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace sb
