// One ball skin: the data of its skin asset (its shop boost label, price and payment mode, where it is
// obtained, whether it is open from the start, its pictures and model by reference, the initial progress
// counter; the skin's name is its asset's name) and the operations that buy and open it.
//
// A skin is open when its asset says so, when it was opened while loaded, or when its counter key
// ("SKIN_" + name) holds 100 or more; opening stores 1000 there. Skins paid in adverts keep their
// progress counter under the same key, restored when the skin manager starts. The operations take the
// world whose preferences store, wallet, ad manager and sound service they use; a shared asset belongs
// to no world.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "economy/PaymentMode.h"
#include "economy/PlaceClaim.h"
#include "economy/SkinRuntime.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class PreferencesStore;
class World;

class SkinSettings {
public:
    // Preferences key pattern of a skin's progress counter; {0} is the skin's name.
    static constexpr std::string_view T_OPEN = "SKIN_{0}";
    // A counter above this means open; Open() stores kOpenedCounter.
    static constexpr int32_t kOpenAbove = 99;
    static constexpr int32_t kOpenedCounter = 1000;

    AssetRef SpriteTransparent;  // silhouette for the win-skin screen; may be none
    AssetRef Sprite;             // picture for the shop; may be none
    AssetRef SkinPrefab;         // the ball's look when worn

    const std::string& Name() const { return name_; }
    // The skin's preferences key: "SKIN_" followed by its name.
    std::string LABEL() const { return "SKIN_" + name_; }

    int32_t BoostPercent() const { return _boostPercent; }
    sb::PaymentMode PaymentMode() const { return _paymentMode; }
    // Coins for Coins skins, rewarded adverts for RWs skins, won tracks for win-progress skins.
    int32_t Cost() const { return _cost; }
    sb::PlaceClaim PlaceClaim() const { return _placeClaim; }
    // The asset's own "open from the start" flag (the stored counter can open a skin too).
    bool IsOpenInAsset() const { return _isOpen; }
    // The asset's initial progress counter; RWCounter() is the live one.
    int32_t RWCounterInAsset() const { return _rwCounter; }

    // ---- runtime (main thread) ----
    // Progress toward Cost: adverts watched, or tracks won for win-progress skins.
    int32_t RWCounter() const { return runtime_.Get().rwCounter; }
    // Open from the start, opened while loaded, or the stored counter above 99.
    bool IsOpen(const World& world) const;
    bool IsOpen(const PreferencesStore* prefs) const;

    // What loading the skin does with the store: a skin paid in adverts takes its counter from LABEL
    // (0 when absent). A stored counter below zero counts as 0; one that already reached Cost (below
    // 100) opens the skin, as the advert that reached it would have. Both are logged.
    void RestoreCounter(PreferencesStore* prefs) const;

    // Buys the skin. Adverts: one rewarded advert at placement LABEL; its reward adds one to the counter
    // (AddRW), then `onSuccess` runs; an advert closed without a reward, or none ready, changes nothing.
    // Coins: when the wallet can pay Cost it is withdrawn, the skin opens, then `onSuccess` runs;
    // otherwise nothing. An open skin is not sold again (logged, nothing happens).
    void TryBuy(World& world, std::function<void()> onSuccess = {}) const;
    // One more step of progress; reaching Cost opens the skin, otherwise the counter is stored.
    void AddRW(World& world) const;
    // Opens the skin for good: the Buy sound, open in memory, 1000 stored under LABEL, the store saved.
    void Open(World& world) const;

    static LoadResult<SkinSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const SkinSettings&) const = default;

private:
    std::string name_;
    int32_t _boostPercent = 0;
    sb::PaymentMode _paymentMode = sb::PaymentMode::Coins;
    int32_t _cost = 0;
    sb::PlaceClaim _placeClaim = sb::PlaceClaim::Shop;
    bool _isOpen = false;
    int32_t _rwCounter = 0;
    SkinRuntimeSlot runtime_;
};

}  // namespace sb
