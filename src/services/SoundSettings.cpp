/*
 * Converts the sound settings between JSON and memory, using the same four keys per sound in both
 * directions, so a key added to one side has to be added to the other.
 */
#include "services/SoundSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

// Problems gather in the reader and are checked once at the end, so a partly filled result is
// never returned.
LoadResult<SoundSettings> SoundSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    SoundSettings s;
    if (root.ExpectObject({"soundDatas"})) {
        s.soundDatas = root["soundDatas"].Entries([](JsonNode n) {
            SoundData d;
            if (n.ExpectObject({"clip", "volume", "pitch", "overrideEnumName"})) {
                d.clip = n["clip"].Ref();
                d.volume = n["volume"].FloatOr(1.0f, {.min = 0.0f});
                // Zero is excluded here, whereas a volume of 0 is accepted.
                d.pitch = n["pitch"].FloatOr(1.0f, {.min = 0.0f, .minExclusive = true});
                d.overrideEnumName = n["overrideEnumName"].StringOr("");
            }
            return d;
        });
    }
    if (reader.Failed()) return reader.Error();
    return s;
}

// Writes all four keys even at their defaults and keeps the order of the entries, which matters
// because clips are matched to them by position.
nlohmann::json SoundSettings::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : soundDatas)
        a.push_back({{"clip", RefToJson(d.clip)},
                     {"volume", FloatToJson(d.volume)},
                     {"pitch", FloatToJson(d.pitch)},
                     {"overrideEnumName", d.overrideEnumName}});
    return {{"soundDatas", a}};
}

}  // namespace sb
