/*
 * Loads a skin's data and carries it from locked to open. TryBuy takes one of two paths: coins are
 * withdrawn and the skin opens at once, or an advert is shown and its reward later adds a step of
 * progress. Both end in the helpers below, which change the shared runtime block and the
 * preferences key together. IsOpen combines the asset flag, the block and the store, so a skin
 * opened without a store stays open while its asset is loaded.
 */
#include "economy/SkinSettings.h"

#include <limits>
#include <memory>
#include <utility>

#include "economy/CoinsManager.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "services/SoundManager.h"
#include "toolkit/TarnToolKit.h"

namespace sb {
namespace {

PreferencesStore* StoreOf(const World& world) {
    auto* service = world.Service<PreferencesService>();
    return service ? &service->Store() : nullptr;
}

// Opening and advancing work on the runtime block and the skin's key alone, so a rewarded advert's
// reward can do them holding the block weakly instead of the asset.
void OpenRuntime(World& world, SkinRuntime& runtime, const std::string& label) {
    if (SoundManager* sounds = SoundManager::Instance(world)) sounds->PlaySound(SoundEnum::Buy);
    // Set before the store is consulted, so the skin opens in memory even when nothing can be
    // saved.
    runtime.isOpen = true;
    if (PreferencesStore* store = StoreOf(world)) {
        store->SetInt(label, SkinSettings::kOpenedCounter);
        store->Save();
    }
}

// With a cost of 3, a counter going from 1 to 2 is stored as 2; the next step reaches 3 and opens
// the skin, which stores 1000 under the same key instead of 3.
void AddRWRuntime(World& world, SkinRuntime& runtime, const std::string& label, int32_t cost) {
    // Stops at the maximum, as incrementing past it would be signed overflow.
    if (runtime.rwCounter < std::numeric_limits<int32_t>::max()) ++runtime.rwCounter;
    if (runtime.rwCounter >= cost) {
        OpenRuntime(world, runtime, label);
        return;
    }
    if (PreferencesStore* store = StoreOf(world)) {
        store->SetInt(label, runtime.rwCounter);
        store->Save();
    }
}

}  // namespace

LoadResult<SkinSettings> SkinSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    SkinSettings s;
    s.name_ = source.name;
    if (root.ExpectObject({"_boostPercent", "_paymentMode", "_cost", "_placeClaim", "_isOpen",
                           "SpriteTransparent", "Sprite", "SkinPrefab", "_rwCounter"})) {
        s._boostPercent = root["_boostPercent"].Int({.min = 0});
        s._paymentMode = root["_paymentMode"].Enum(PaymentModeNames());
        s._cost = root["_cost"].Int({.min = 0});
        s._placeClaim = root["_placeClaim"].Enum(PlaceClaimNames());
        s._isOpen = root["_isOpen"].Bool();
        s.SpriteTransparent = root["SpriteTransparent"].RefOrNone();
        s.Sprite = root["Sprite"].RefOrNone();
        s.SkinPrefab = root["SkinPrefab"].Ref();
        s._rwCounter = root["_rwCounter"].IntOr(0, {.min = 0});
        // The live counter starts from the asset's value. For a skin paid in adverts,
        // RestoreCounter replaces it with the stored counter, even with 0 when the key is absent.
        s.runtime_.Get().rwCounter = s._rwCounter;
    }
    if (source.name.empty()) reader.Fail("", "expected a file name: a skin is named after its asset");
    if (reader.Failed()) return reader.Error();
    return s;
}

// Writes the asset's own counter rather than the live one, so a player's progress never leaks into
// the asset data.
nlohmann::json SkinSettings::ToJson() const {
    return {{"_boostPercent", _boostPercent},
            {"_paymentMode", EnumToJson(PaymentModeNames(), _paymentMode)},
            {"_cost", _cost},
            {"_placeClaim", EnumToJson(PlaceClaimNames(), _placeClaim)},
            {"_isOpen", _isOpen},
            {"SpriteTransparent", RefToJson(SpriteTransparent)},
            {"Sprite", RefToJson(Sprite)},
            {"SkinPrefab", RefToJson(SkinPrefab)},
            {"_rwCounter", _rwCounter}};
}

bool SkinSettings::IsOpen(const World& world) const {
    return IsOpen(StoreOf(world));
}

bool SkinSettings::IsOpen(const PreferencesStore* prefs) const {
    if (_isOpen || runtime_.Get().isOpen) return true;
    return prefs && prefs->GetInt(LABEL(), 0) > kOpenAbove;
}

void SkinSettings::RestoreCounter(PreferencesStore* prefs) const {
    // Other skins keep no advert counter under their key, so there is nothing to restore for them
    // here.
    if (_paymentMode != sb::PaymentMode::RWs || !prefs) return;
    const std::string label = LABEL();
    int32_t counter = prefs->GetInt(label, 0);
    if (counter < 0) {
        Log::Warning("SkinSettings " + name_ + ": the stored counter " + std::to_string(counter) +
                     " is below zero; counted as 0");
        counter = 0;
    }
    SkinRuntime& runtime = runtime_.Get();
    runtime.rwCounter = counter;
    // Catches progress that meets the cost without the opened mark. At a cost of 5, a stored 5
    // opens the skin and becomes 1000, while 4 stays as it is. Values above 99 already count as
    // open and need no rewrite, and requiring more than 0 keeps a skin of cost 0 from opening
    // merely because its key is absent.
    if (counter <= kOpenAbove && counter >= _cost && counter > 0) {
        Log::Warning("SkinSettings " + name_ + ": the stored counter " + std::to_string(counter) +
                     " has reached the cost " + std::to_string(_cost) + "; the skin is opened");
        runtime.isOpen = true;
        prefs->SetInt(label, kOpenedCounter);
        prefs->Save();
    }
}

void SkinSettings::TryBuy(World& world, std::function<void()> onSuccess) const {
    // Checked before either payment path, so an open skin costs neither coins nor an advert.
    if (IsOpen(world)) {
        Log::Warning("SkinSettings " + name_ + ": already open; not bought again");
        return;
    }
    if (_paymentMode == sb::PaymentMode::RWs) {
        AdManager* ads = TarnToolKit::Instance(world).adManager();
        if (!ads) {
            Log::Warning("SkinSettings " + name_ + ": the toolkit has no ad manager; no advert is shown");
            return;
        }
        // The key, the cost and a weak reference are copied for the callback, which may run after
        // this asset is destroyed and so must not touch its members.
        const std::string label = LABEL();
        std::weak_ptr<SkinRuntime> weak = runtime_.Weak();
        World* w = &world;
        const int32_t cost = _cost;
        ads->ShowRewardedAd(label,
                            [w, weak, label, cost, onSuccess = std::move(onSuccess)] {
                                // Locking keeps the block alive until the callback ends, even if
                                // the asset is released meanwhile.
                                std::shared_ptr<SkinRuntime> runtime = weak.lock();
                                if (!runtime) return;  // the asset went away while the advert was showing
                                AddRWRuntime(*w, *runtime, label, cost);
                                // Runs after every rewarded advert, not just the one that opens
                                // the skin: at a cost of 3, the first reward already calls it, so
                                // a listener should ask IsOpen.
                                if (onSuccess) onSuccess();
                            },
                            {});
        return;
    }
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) {
        Log::Error("SkinSettings " + name_ + ": no coin wallet; the skin cannot be bought");
        return;
    }
    // The withdrawal comes first and decides the purchase: when it returns false the balance is
    // unchanged, the skin stays locked and onSuccess is not called.
    if (!wallet->TryWithdraw(_cost)) return;
    Open(world);
    if (onSuccess) onSuccess();
}

void SkinSettings::AddRW(World& world) const {
    AddRWRuntime(world, runtime_.Get(), LABEL(), _cost);
}

// Opens unconditionally, without looking at the cost or the counter; payment is the caller's
// concern.
void SkinSettings::Open(World& world) const {
    OpenRuntime(world, runtime_.Get(), LABEL());
}

}  // namespace sb
