// The shipped skins through the game's own loaders and managers: every skin of the collection loads,
// every payment mode and place of claim occurs, a fresh install wears the first skin, and buying every
// shop skin from a full wallet opens each and takes exactly the coin prices.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "economy/SkinCollection.h"
#include "economy/SkinTestScene.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// Loads the collection asset through an inline asset database and hands the resulting skin objects
// to Start, so the tests inspect and buy the same instances that the skin manager was given.
// LoadShipped also checks that loading logged no error, and its log capture ends with the helper,
// so messages from a later Start are not counted. The purchase test then compares the wallet in
// memory with the balance and skin counters written to disk.
struct ShippedSkins : test::SkinScene {
    std::vector<SkinSettingsPtr> LoadShipped() {
        LogCapture log;
        auto skins = LoadSkinCollection(db, AssetRef("Skins/SkinCollection.json"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "every skin loads";
        return skins;
    }
    AssetDatabase db{SKYBEAT_TEST_ASSETS, {.mode = AssetWorker::Mode::Inline}};
};

TEST_F(ShippedSkins, EveryEntryLoadsAndEveryModeAndPlaceOccurs) {
    auto collection = db.Load<SkinCollection>(AssetRef("Skins/SkinCollection.json"));
    ASSERT_TRUE(collection.Ok());
    auto skins = LoadShipped();
    // Compared with the raw entry count of the asset, so an entry dropped on the way to a skin
    // object shows up here.
    EXPECT_EQ(skins.size(), collection.Value()->SkinSettings.size());

    std::set<PaymentMode> modes;
    std::set<PlaceClaim> places;
    for (const SkinSettingsPtr& skin : skins) {
        modes.insert(skin->PaymentMode());
        places.insert(skin->PlaceClaim());
    }
    for (const auto& entry : PaymentModeNames())
        EXPECT_TRUE(modes.contains(entry.value)) << entry.name;
    for (const auto& entry : PlaceClaimNames())
        EXPECT_TRUE(places.contains(entry.value)) << entry.name;
}

TEST_F(ShippedSkins, AFreshInstallWearsTheFirstSkinAndHasAWinSkinToEarn) {
    auto skins = LoadShipped();
    ASSERT_FALSE(skins.empty());
    Start(skins);
    ASSERT_NE(skinsManager->CurrentSkin(), nullptr);
    EXPECT_EQ(skinsManager->CurrentSkin(), skins.front());
    EXPECT_TRUE(skins.front()->IsOpen(*world)) << "the first skin is worn from the start";
    EXPECT_EQ(wallet->CoinsAmount(), 100);
    SkinSettingsPtr won = skinsManager->GetWinSkin();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->PaymentMode(), PaymentMode::RWs) << "its progress is restored like an advert counter";
}

TEST_F(ShippedSkins, BuyingEveryShopSkinFromAFullWalletTakesTheCoinPrices) {
    constexpr int32_t kFull = std::numeric_limits<int32_t>::max();
    auto skins = LoadShipped();
    Start(skins, [](PreferencesStore& p) { p.SetInt("COINS", kFull); });
    world->StepFrames(1);

    // Summed in 64 bits, so adding up many prices cannot overflow before the subtraction from
    // kFull.
    int64_t coinPrices = 0;
    for (const SkinSettingsPtr& skin : skins) {
        // An open skin is not sold again, so counting its price here would make the expected
        // balance too low.
        if (skin->PlaceClaim() != PlaceClaim::Shop || skin->IsOpen(*world)) continue;
        SCOPED_TRACE(skin->Name());
        if (skin->PaymentMode() == PaymentMode::Coins) coinPrices += skin->Cost();
        int attempts = 0;
        // The limit allows one attempt more than the price: an advert skin of cost 3 should open
        // on the third, and one that stays closed leaves the loop after the fourth and fails below
        // instead of hanging.
        while (!skin->IsOpen(*world) && attempts <= skin->Cost()) {
            skin->TryBuy(*world);
            ++attempts;
        }
        EXPECT_TRUE(skin->IsOpen(*world));
        EXPECT_EQ(attempts, skin->PaymentMode() == PaymentMode::Coins ? 1 : skin->Cost());
        EXPECT_EQ(Stored(skin->LABEL()), SkinSettings::kOpenedCounter);
    }
    // Without at least one coin purchase the two balance checks below would pass on an untouched
    // wallet.
    EXPECT_GT(coinPrices, 0);
    EXPECT_EQ(wallet->CoinsAmount(), kFull - coinPrices);
    EXPECT_EQ(Stored("COINS"), kFull - coinPrices);
}

}  // namespace
}  // namespace sb
