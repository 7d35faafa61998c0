#include "economy/SkinSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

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
    }
    if (source.name.empty()) reader.Fail("", "expected a file name: a skin is named after its asset");
    if (reader.Failed()) return reader.Error();
    return s;
}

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

}  // namespace sb
