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
        // A bad entry drops that track: an empty place would stop the loop of opened tracks there.
        c.LevelDatasets =
            root["LevelDatasets"].Entries([](JsonNode n) { return n.Ref(); }, {.nullEntries = true});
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
