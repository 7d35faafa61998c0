/*
 * Converts the screen catalogue between its JSON form, an object with one "animatorScreens" array
 * of references, and the list in memory, keeping the order.
 */
#include "ui/framework/ViewsStorage.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<ViewsStorage> ViewsStorage::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    ViewsStorage v;
    if (root.ExpectObject({"animatorScreens"}))
        v.animatorScreens = root["animatorScreens"].Entries([](JsonNode n) { return n.Ref(); });
    // Problems gather in the reader during parsing, so this check comes last and drops a
    // half-filled catalogue.
    if (reader.Failed()) return reader.Error();
    return v;
}

nlohmann::json ViewsStorage::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& r : animatorScreens)
        a.push_back(RefToJson(r));
    return {{"animatorScreens", a}};
}

}  // namespace sb
