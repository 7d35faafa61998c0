// Where a record being read comes from: the file (for messages) and the asset's name (the file name
// without folder and extension; some records use it, e.g. a skin is named after its asset). Also the
// shape every JSON asset type has, so the asset database can load it.
#pragma once
#include <concepts>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadResult.h"

namespace sb {

struct AssetSource {
    std::string file;  // path relative to the assets folder, e.g. "Tracks/Dawn.json"
    std::string name;  // "Dawn"
};

// A record stored as one JSON file: read with T::FromJson (never throws) and written with ToJson.
template <class T>
concept JsonAsset = requires(const nlohmann::json& j, const AssetSource& s, const T& t) {
    { T::FromJson(j, s) } -> std::same_as<LoadResult<T>>;
    { t.ToJson() } -> std::same_as<nlohmann::json>;
};

}  // namespace sb
