#include "economy/SkinCollection.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<SkinCollection> SkinCollection::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    SkinCollection c;
    if (root.ExpectObject({"SkinSettings"}))
        c.SkinSettings = root["SkinSettings"].Array([](JsonNode n) { return n.Ref(); }, {.minCount = 1});
    if (reader.Failed()) return reader.Error();
    return c;
}

nlohmann::json SkinCollection::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& r : SkinSettings)
        a.push_back(RefToJson(r));
    return {{"SkinSettings", a}};
}

}  // namespace sb
