// The skin catalogue asset: references to the skin assets, in shop order (the first is worn on a
// fresh install).
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class AssetDatabase;
class SkinSettings;

class SkinCollection {
public:
    std::vector<AssetRef> SkinSettings;  // at least one: a player always wears a skin

    static LoadResult<SkinCollection> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const SkinCollection&) const = default;
};

// The skins of the collection at `ref`, in collection order, loaded through `assets`. A skin that does
// not load is reported and left out (the others stay); a collection that does not load is reported and
// gives none.
std::vector<std::shared_ptr<const SkinSettings>> LoadSkinCollection(AssetDatabase& assets,
                                                                    const AssetRef& ref);

}  // namespace sb
