/*
 * Reads the effect settings from JSON and writes them back under the same keys. An entry's
 * position in the list is its effect kind, so order carries meaning in both directions.
 */
#include "services/FxSettings.h"

#include <iterator>

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<FxSettings> FxSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    FxSettings s;
    if (root.ExpectObject({"fxDatas"})) {
        // KeepPlace matters because removing a bad entry would shift the later ones onto the wrong
        // kinds; the minimum count asks for one entry per named kind.
        s.fxDatas = root["fxDatas"].Entries(
            [](JsonNode n) {
                FxData d;
                if (n.ExpectObject({"prefab", "pooledByDefaultCount"})) {
                    d.prefab = n["prefab"].Ref();
                    d.pooledByDefaultCount =
                        n["pooledByDefaultCount"].Int({.min = 0, .max = FxData::kMaxPooled});
                }
                return d;
            },
            {.minCount = std::size(kFxEnumNames)}, DroppedEntry::KeepPlace);
    }
    // Problems collect in the reader during the walk, so this check has to follow the last read.
    if (reader.Failed()) return reader.Error();
    return s;
}

nlohmann::json FxSettings::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : fxDatas)
        a.push_back({{"prefab", RefToJson(d.prefab)}, {"pooledByDefaultCount", d.pooledByDefaultCount}});
    return {{"fxDatas", a}};
}

}  // namespace sb
