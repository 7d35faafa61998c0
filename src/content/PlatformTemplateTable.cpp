/*
 * Converts the level builder's platform templates between JSON and memory and looks them up by
 * kind. Loading rejects a repeated kind, so a lookup in a loaded table has at most one match.
 */
#include "content/PlatformTemplateTable.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

// Scans in list order, so if code fills the public list with a repeated kind, the first entry
// wins.
std::optional<AssetRef> PlatformTemplateTable::TemplateFor(PlatformType kind) const {
    for (const PrefabPlatform& p : _prefabs)
        if (p.PlatformType == kind) return p.Prefab;
    return std::nullopt;
}

LoadResult<PlatformTemplateTable> PlatformTemplateTable::FromJson(const nlohmann::json& json,
                                                                  const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    PlatformTemplateTable t;
    if (root.ExpectObject({"_prefabs", "_barierTriggerPrefab", "_finishPrefab"})) {
        // Kept as a node because the duplicate check reports its failure at the offending entry.
        JsonNode prefabs = root["_prefabs"];
        t._prefabs = prefabs.Array([](JsonNode n) {
            PrefabPlatform p;
            if (n.ExpectObject({"PlatformType", "Prefab"})) {
                p.PlatformType = n["PlatformType"].Enum(PlatformTypeNames());
                p.Prefab = n["Prefab"].Ref();
            }
            // A malformed entry keeps the default kind Simple; the scan below stops once the
            // reader has failed, so such defaults are not compared.
            return p;
        });
        // The builder maps kind -> template; a kind listed twice cannot be mapped.
        for (size_t i = 0; i < t._prefabs.size() && !reader.Failed(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (t._prefabs[j].PlatformType == t._prefabs[i].PlatformType)
                    prefabs.At(i)["PlatformType"].Fail(
                        "kind " + std::string(ToString(t._prefabs[i].PlatformType)) +
                        " is already registered by entry " + std::to_string(j));
        t._barierTriggerPrefab = root["_barierTriggerPrefab"].Ref();
        t._finishPrefab = root["_finishPrefab"].Ref();
    }
    // Tested last, so a partly filled table is never returned.
    if (reader.Failed()) return reader.Error();
    return t;
}

// Keys and kind names must match those FromJson reads; duplicates are written unchecked.
nlohmann::json PlatformTemplateTable::ToJson() const {
    nlohmann::json prefabs = nlohmann::json::array();
    for (const PrefabPlatform& p : _prefabs)
        prefabs.push_back({{"PlatformType", EnumToJson(PlatformTypeNames(), p.PlatformType)},
                           {"Prefab", RefToJson(p.Prefab)}});
    return {{"_prefabs", prefabs},
            {"_barierTriggerPrefab", RefToJson(_barierTriggerPrefab)},
            {"_finishPrefab", RefToJson(_finishPrefab)}};
}

}  // namespace sb
