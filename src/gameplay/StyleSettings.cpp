#include "gameplay/StyleSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<StyleSettings> StyleSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    StyleSettings s;
    if (root.ExpectObject({"BaseMesh", "EdgeMesh", "LineMesh", "SourceMaterial", "OffsetMaterial", "SkyBoxes",
                           "Horizons", "Particles"})) {
        auto ref = [](JsonNode n) { return n.Ref(); };
        s.BaseMesh = root["BaseMesh"].Ref();
        s.EdgeMesh = root["EdgeMesh"].Ref();
        s.LineMesh = root["LineMesh"].Ref();
        s.SourceMaterial = root["SourceMaterial"].Ref();
        s.OffsetMaterial = root["OffsetMaterial"].Vec2();
        s.SkyBoxes = root["SkyBoxes"].Array(ref, {.minCount = kMinSkyBoxes});
        s.Horizons = root["Horizons"].Array(ref, {.minCount = 1});
        s.Particles = root["Particles"].Array(ref, {.minCount = 1});
    }
    if (reader.Failed()) return reader.Error();
    return s;
}

nlohmann::json StyleSettings::ToJson() const {
    auto refs = [](const std::vector<AssetRef>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& r : v)
            a.push_back(RefToJson(r));
        return a;
    };
    return {{"BaseMesh", RefToJson(BaseMesh)},
            {"EdgeMesh", RefToJson(EdgeMesh)},
            {"LineMesh", RefToJson(LineMesh)},
            {"SourceMaterial", RefToJson(SourceMaterial)},
            {"OffsetMaterial", Vec2ToJson(OffsetMaterial)},
            {"SkyBoxes", refs(SkyBoxes)},
            {"Horizons", refs(Horizons)},
            {"Particles", refs(Particles)}};
}

}  // namespace sb
