#include "gameplay/LevelsCollection.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<LevelsCollection> LevelsCollection::FromJson(const nlohmann::json& json,
                                                        const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    LevelsCollection c;
    if (root.ExpectObject({"LevelDatasets"}))
        c.LevelDatasets =
            // A bad entry stands as an empty place, like a null one, so later tracks keep their positions.
            root["LevelDatasets"].Entries([](JsonNode n) { return n.Ref(); }, {.nullEntries = true},
                                          DroppedEntry::KeepPlace);
    if (reader.Failed()) return reader.Error();
    return c;
}

nlohmann::json LevelsCollection::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& r : LevelDatasets)
        a.push_back(RefToJson(r));
    return {{"LevelDatasets", a}};
}

}  // namespace sb
