// One ball skin, as stored in its skin asset: its shop boost label, price and payment mode, where it is
// obtained, whether it is open from the start, its pictures and model (by reference), and the progress
// counter. The skin's name is its asset's name. This is the asset's data; buying and opening work on top.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "economy/PaymentMode.h"
#include "economy/PlaceClaim.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class SkinSettings {
public:
    // Preferences key pattern of a skin's progress counter; {0} is the skin's name.
    static constexpr std::string_view T_OPEN = "SKIN_{0}";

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
    int32_t RWCounter() const { return _rwCounter; }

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
};

}  // namespace sb
