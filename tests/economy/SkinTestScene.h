// A level scene cut down to what the skins use: the preferences store (reopened from disk by Restart),
// a sound service whose only sound is Buy, the toolkit started (its ad manager grants every rewarded
// advert at once while adverts are off), the coin wallet and the skin manager over given skins.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/CoinsManager.h"
#include "economy/EconomyTestWorld.h"
#include "economy/SkinManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/assets/AssetDatabase.h"
#include "services/SoundManager.h"
#include "toolkit/SDKSettingsService.h"
#include "toolkit/TarnToolKit.h"

namespace sb::test {

// A skin as its asset would hold it, named `name`.
inline SkinSettingsPtr MakeSkin(const std::string& name, PaymentMode mode, int32_t cost,
                                PlaceClaim claim = PlaceClaim::Shop, bool isOpen = false) {
    nlohmann::json j = {{"_boostPercent", 10}, {"_paymentMode", std::string(ToString(mode))},
                        {"_cost", cost},       {"_placeClaim", std::string(ToString(claim))},
                        {"_isOpen", isOpen},   {"SpriteTransparent", nullptr},
                        {"Sprite", nullptr},   {"SkinPrefab", "Skins/Looks/" + name + ".json"},
                        {"_rwCounter", 0}};
    auto r = SkinSettings::FromJson(j, AssetSource{"Skins/" + name + ".json", name});
    EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Error().Message());
    return std::make_shared<const SkinSettings>(r.Value());
}

// An assets folder holding only the toolkit settings, with adverts switched off: every rewarded advert
// then reports closed and completed at once, before ShowRewardedAd returns.
inline std::shared_ptr<AssetDatabase> AdvertsOffSettings(const std::filesystem::path& folder) {
    const std::filesystem::path root = std::filesystem::path(folder).concat("-assets");
    std::filesystem::create_directories(root / "Resources/TarnGames");
    std::ofstream(root / "Resources/TarnGames/SdkKeySettings.json")
        << R"({"_textKeys": null, "_adsSettings": {"automaticInterOnComleteLevel": false,
              "isEnabled": false, "useMinLevels": true, "minLevelToShowAd": 2,
              "minPlaytimeToShowAd": 120, "interstitialCD_aInter": 30, "interstitialCD_aRewarded": 30,
              "AgeRestrictedUser": false, "DoNotSell": true, "MediatorDebbuging": false},
              "_userConcentSettings": {"_userConsentUIPrefab": null, "_privacyPolicyLink": ""},
              "_subscriptionSettings": {"isEnabled": true, "showSubscriptionEvery": 5},
              "_rateUsSettings": {"IsRateUsEnabled": true, "shouldShowRateUsEveryNLevels": 6}})";
    AssetDatabase::Options options;
    options.mode = AssetWorker::Mode::Inline;
    return std::make_shared<AssetDatabase>(root, options);
}

struct SkinScene : ::testing::Test, EconomyTestWorld {
    // Builds the scene over `skins` on the store as the last launch left it, after `prepare` has written
    // to it (and saved, as a previous launch would have). Its first frame has not run yet.
    void Start(std::vector<SkinSettingsPtr> skins,
               const std::function<void(PreferencesStore&)>& prepare = {}) {
        Restart();
        if (prepare) {
            prepare(Prefs());
            Prefs().Save();
        }
        AudioService::Install(*world);
        SDKSettingsService::Install(*world, AdvertsOffSettings(folder), folder, [](std::string_view) {
            return std::optional<std::string>();
        });
        TarnToolKit::Instance(*world).Initilize({});
        auto sounds = std::make_shared<SoundSettings>();
        sounds->soundDatas.push_back({AssetRef("Sounds/Buy.wav"), 1, 1, ""});
        World::BuildScope scope(*world);
        sound = &world->CreateObject("Services").Add<SoundManager>();
        sound->SetSettings(sounds, {AudioClip::FromSamples("Buy", 1, 8000, std::vector<float>(8000, 0.25f))});
        GameObject& managers = world->CreateObject("Managers");
        wallet = &managers.Add<CoinsManager>();
        skinsManager = &managers.Add<SkinManager>();
        skinsManager->SetSkins(std::move(skins));
        skinsManager->OnChangeSkin.Add(
            [this](SkinSettingsPtr s) { shown.push_back(s ? s->Name() : "none"); });
    }
    bool BuySoundPlayed() {
        AudioSource* source = sound->Source();
        return source && source->IsPlaying() && source->Clip()->Name() == "Buy";
    }
    int32_t Stored(const std::string& key, int32_t fallback = -12345) {
        return OnDisk().GetInt(key, fallback);
    }

    SoundManager* sound = nullptr;
    CoinsManager* wallet = nullptr;
    SkinManager* skinsManager = nullptr;
    std::vector<std::string> shown;  // names raised through OnChangeSkin
};

}  // namespace sb::test
