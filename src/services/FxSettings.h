// The particle-effect settings asset: one entry per effect kind, indexed by the kind's value, giving
// the effect template (by reference) and how many copies are pooled at start. Also the effect kinds.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/LoadResult.h"

namespace sb {

// Effect kinds; the pool key of a kind is its name.
enum class FxEnum : int32_t {
    PerfectPoint = 0,
    Coin = 1,
    Finish = 2,
    Star = 3,
};

inline constexpr EnumName<FxEnum> kFxEnumNames[] = {
    {FxEnum::PerfectPoint, "PerfectPoint"},
    {FxEnum::Coin, "Coin"},
    {FxEnum::Finish, "Finish"},
    {FxEnum::Star, "Star"},
};

constexpr EnumTable<FxEnum> FxEnumNames() {
    return kFxEnumNames;
}
constexpr std::string_view ToString(FxEnum value) {
    return EnumToString(FxEnumNames(), value);
}

struct FxData {
    // More pooled copies than this is taken for a typing error (each copy is a live scene object).
    static constexpr int32_t kMaxPooled = 1024;

    AssetRef prefab;                   // the particle-system template to copy
    int32_t pooledByDefaultCount = 0;  // copies created at start

    bool operator==(const FxData&) const = default;
};

class FxSettings {
public:
    // Indexed by FxEnum value: there is an entry for every kind.
    std::vector<FxData> fxDatas;

    const FxData& Get(FxEnum kind) const { return fxDatas[static_cast<size_t>(kind)]; }

    static LoadResult<FxSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const FxSettings&) const = default;
};

}  // namespace sb
