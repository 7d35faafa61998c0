// The sound-effect settings asset: the clips (by reference) with their volume, pitch and the name they
// are filed under. Also the names of the sounds the game plays.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/LoadResult.h"

namespace sb {

// Sounds are looked up by these names.
enum class SoundEnum : int32_t {
    UI = 0,
    Buy = 1,
    Star = 2,
    Win = 3,
    Shop = 4,
    Coin = 5,
};

inline constexpr EnumName<SoundEnum> kSoundEnumNames[] = {
    {SoundEnum::UI, "UI"},   {SoundEnum::Buy, "Buy"},   {SoundEnum::Star, "Star"},
    {SoundEnum::Win, "Win"}, {SoundEnum::Shop, "Shop"}, {SoundEnum::Coin, "Coin"},
};

constexpr EnumTable<SoundEnum> SoundEnumNames() {
    return kSoundEnumNames;
}
constexpr std::string_view ToString(SoundEnum value) {
    return EnumToString(SoundEnumNames(), value);
}

struct SoundData {
    AssetRef clip;                 // the audio clip
    float volume = 1.0f;           // 0 or more
    float pitch = 1.0f;            // above 0
    std::string overrideEnumName;  // the name the sound is filed under; empty: the clip's name

    // The name this sound is filed under.
    std::string_view FiledName() const {
        return overrideEnumName.empty() ? clip.Name() : std::string_view(overrideEnumName);
    }
    bool operator==(const SoundData&) const = default;
};

class SoundSettings {
public:
    std::vector<SoundData> soundDatas;

    static LoadResult<SoundSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const SoundSettings&) const = default;
};

}  // namespace sb
