/*
 * Converts the skin list between JSON and asset references, and resolves those references into
 * loaded skins. Parsing is all or nothing, whereas resolving keeps whatever loads.
 */
#include "economy/SkinCollection.h"

#include "economy/SkinSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<SkinCollection> SkinCollection::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    SkinCollection c;
    // Entries are read in file order, which ToJson preserves; an empty list is refused.
    if (root.ExpectObject({"SkinSettings"}))
        c.SkinSettings = root["SkinSettings"].Entries([](JsonNode n) { return n.Ref(); }, {.minCount = 1});
    if (reader.Failed()) return reader.Error();
    return c;
}

nlohmann::json SkinCollection::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& r : SkinSettings)
        a.push_back(RefToJson(r));
    return {{"SkinSettings", a}};
}

// Positions in the result can differ from those in the collection: with three references of which
// the second fails, the third skin lands at index 1. The result may also be empty although the
// collection lists at least one, so callers have to cope with no skins.
std::vector<std::shared_ptr<const SkinSettings>> LoadSkinCollection(AssetDatabase& assets,
                                                                    const AssetRef& ref) {
    std::vector<std::shared_ptr<const SkinSettings>> skins;
    auto collection = assets.Load<SkinCollection>(ref);
    if (!collection) {
        Log::Error(collection.Error().Message());
        return skins;
    }
    skins.reserve(collection.Value()->SkinSettings.size());
    for (const AssetRef& skinRef : collection.Value()->SkinSettings) {
        auto skin = assets.Load<SkinSettings>(skinRef);
        if (skin)
            skins.push_back(skin.Value());
        else
            Log::Error(skin.Error().Message());
    }
    return skins;
}

}  // namespace sb
