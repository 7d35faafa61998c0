// The track catalogue asset: references to the tracks in play order. An entry may be missing (null):
// the catalogue keeps its slot, and the levels system decides what a missing track means.
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class LevelsCollection {
public:
    std::vector<AssetRef> LevelDatasets;  // track assets; an empty ref is a missing entry

    static LoadResult<LevelsCollection> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const LevelsCollection&) const = default;
};

}  // namespace sb
