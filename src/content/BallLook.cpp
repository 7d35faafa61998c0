/*
 * Reads a ball look from JSON and writes it back under the same six field names, so a name changed
 * on one side has to change on the other.
 */
#include "content/BallLook.h"

#include "content/HexColor.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<BallLook> BallLook::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    BallLook b;
    if (root.ExpectObject({"Pattern", "PrimaryColor", "SecondaryColor", "PatternCount", "Gloss", "Glow"})) {
        b.Pattern = root["Pattern"].Enum(BallPatternNames());
        b.PrimaryColor = ReadHexColor(root["PrimaryColor"]);
        b.SecondaryColor = ReadHexColor(root["SecondaryColor"]);
        // The fallbacks here and below repeat the member defaults in the header, so the two must
        // be kept in step.
        b.PatternCount = root["PatternCount"].IntOr(1, {.min = 1, .max = kMaxPatternCount});
        b.Gloss = root["Gloss"].FloatOr(0.5f, {.min = 0.0f, .max = 1.0f});
        b.Glow = root["Glow"].FloatOr(0.0f, {.min = 0.0f, .max = 1.0f});
    }
    // Checked once after the reads, so a partly filled look is never returned as a success.
    if (reader.Failed()) return reader.Error();
    return b;
}

nlohmann::json BallLook::ToJson() const {
    return {{"Pattern", EnumToJson(BallPatternNames(), Pattern)},
            {"PrimaryColor", HexColorText(PrimaryColor)},
            {"SecondaryColor", HexColorText(SecondaryColor)},
            {"PatternCount", PatternCount},
            {"Gloss", FloatToJson(Gloss)},
            {"Glow", FloatToJson(Glow)}};
}

}  // namespace sb
