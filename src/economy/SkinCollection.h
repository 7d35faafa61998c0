// The skin catalogue asset: references to the skin assets, in shop order (the first is worn on a
// fresh install).
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class SkinCollection {
public:
    std::vector<AssetRef> SkinSettings;  // at least one: a player always wears a skin

    static LoadResult<SkinCollection> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const SkinCollection&) const = default;
};

}  // namespace sb
