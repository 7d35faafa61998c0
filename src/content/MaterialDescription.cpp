/*
 * Converts a material description from JSON and back. Reading goes through a JsonReader that
 * collects problems while the fields are filled, so FromJson checks for failure once, at the end,
 * and returns either the whole description or the error. ToJson writes the same four keys that
 * FromJson accepts.
 */
#include "content/MaterialDescription.h"

#include "content/HexColor.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<MaterialDescription> MaterialDescription::FromJson(const nlohmann::json& json,
                                                              const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    MaterialDescription m;
    if (root.ExpectObject({"Shader", "Colors", "MainTexture", "MainTextureOffset"})) {
        m.Shader = root["Shader"].Enum(MaterialShaderNames());
        JsonNode colors = root["Colors"];
        // The type is tested before the loop, because the loop walks the raw JSON and needs an
        // object there.
        if (colors.Check(colors.Exists() && colors.Raw()->is_object(),
                         "expected an object of named colours")) {
            for (const auto& [name, value] : colors.Raw()->items()) {
                (void)value;
                // Read through the node rather than the raw value, so a bad colour is recorded by
                // the same reader.
                m.Colors[name] = ReadHexColor(colors[name]);
            }
        }
        // Skipped after an earlier failure, so a colour that could not be read is not also
        // reported as absent.
        if (m.Shader == MaterialShader::SkyGradient && !reader.Failed()) {
            for (const char* name : {"_Color1", "_Color2"})
                colors.Check(m.Colors.contains(name),
                             std::string("expected a colour \"") + name + "\" (a sky blends two colours)");
        }
        m.MainTexture = root["MainTexture"].RefOrNone();
        m.MainTextureOffset = root["MainTextureOffset"].Vec2Or({});
    }
    if (reader.Failed()) return reader.Error();
    return m;
}

nlohmann::json MaterialDescription::ToJson() const {
    nlohmann::json colors = nlohmann::json::object();
    for (const auto& [name, color] : Colors)
        colors[name] = HexColorText(color);
    return {{"Shader", EnumToJson(MaterialShaderNames(), Shader)},
            {"Colors", colors},
            {"MainTexture", RefToJson(MainTexture)},
            {"MainTextureOffset", Vec2ToJson(MainTextureOffset)}};
}

}  // namespace sb
