/*
 * Builds the JSON text by hand, so that line breaks and field order are chosen here while nlohmann
 * supplies the values. A record first becomes a JSON object through its ToJson; Value then writes
 * any value on a single line, Ordered does so with a given field order, and Lines gives each array
 * element a line of its own. A field named here but absent from the object makes at() throw, so no
 * incomplete text is returned.
 */
#include "content/layout/TrackJson.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "platform/assets/JsonWriter.h"

namespace sb::layout {
namespace {

// Declared ahead because Value and Ordered call each other, which lets a curve key nested at any
// depth keep its order.
std::string Ordered(const nlohmann::json& object, std::initializer_list<std::string_view> fields);

// Every number of these assets is a float: it is written in its shortest exact form ("0.05", not
// "0.05000000074505806"), and whole numbers as integers ("4", not "4.0").
std::string Value(const nlohmann::json& v) {
    if (v.is_number_float()) {
        const float f = static_cast<float>(v.get<double>());
        // The 1e9 bound keeps the cast to long long in range. 4.0 gives "4", while 2.5, 2e9 and
        // non-finite values go on to FloatToJson.
        if (std::isfinite(f) && f == std::floor(f) && std::abs(f) < 1e9f)
            return std::to_string(static_cast<long long>(f));
        return FloatToJson(f).dump();
    }
    // Curve keys read best as time, value, then the tangents.
    if (v.is_object() && v.size() == 4 && v.contains("time") && v.contains("value") &&
        v.contains("inTangent") && v.contains("outTangent"))
        return Ordered(v, {"time", "value", "inTangent", "outTangent"});
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + Value(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        // nlohmann keeps object keys sorted, so an object without a field list comes out
        // alphabetically, however it was built.
        for (const auto& [key, item] : v.items()) {
            s += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + Value(item);
            first = false;
        }
        return s + "}";
    }
    return v.dump();
}

// An object on one line with its fields in the given order.
std::string Ordered(const nlohmann::json& object, std::initializer_list<std::string_view> fields) {
    std::string s = "{";
    bool first = true;
    for (std::string_view f : fields) {
        s += (first ? "" : ", ") + nlohmann::json(std::string(f)).dump() + ": " +
             Value(object.at(std::string(f)));
        first = false;
    }
    return s + "}";
}

// The indent is that of the line holding the opening bracket: elements sit two spaces deeper and
// the closing bracket returns to it. An empty field list selects Value, which sorts keys.
std::string Lines(const nlohmann::json& array, const std::string& indent,
                  std::initializer_list<std::string_view> fields = {}) {
    if (array.empty()) return "[]";
    std::string s = "[\n";
    for (size_t i = 0; i < array.size(); ++i) {
        s += indent + "  " + (fields.size() ? Ordered(array[i], fields) : Value(array[i]));
        // JSON allows no comma after the last element.
        s += i + 1 < array.size() ? ",\n" : "\n";
    }
    return s + indent + "]";
}

}  // namespace

std::string TrackJsonText(const LevelDataset& track) {
    const nlohmann::json j = track.ToJson();
    std::string s = "{\n";
    // The order is spelled out because iterating over j would give it alphabetically. Each of
    // these fields can end in a comma since PlatformSettings, ScoreBalls and GUID follow.
    for (std::string_view f : {"SongName", "AudioClipRef", "SongDifficulty", "Sprite", "BPM", "SpeedScale",
                               "StyleSettings", "PaymentMode", "Cost"})
        s += "  " + nlohmann::json(std::string(f)).dump() + ": " + Value(j.at(std::string(f))) + ",\n";
    s += "  \"PlatformSettings\": " +
         Lines(j.at("PlatformSettings"), "  ",
               {"Type", "X", "Z", "Length", "IsScored", "IsPuffed", "CurveMovement"}) +
         ",\n";
    s += "  \"ScoreBalls\": " + Lines(j.at("ScoreBalls"), "  ") + ",\n";
    s += "  \"GUID\": " + Value(j.at("GUID")) + "\n}\n";
    return s;
}

std::string CatalogueJsonText(const LevelsCollection& catalogue) {
    return "{\n  \"LevelDatasets\": " + Lines(catalogue.ToJson().at("LevelDatasets"), "  ") + "\n}\n";
}

}  // namespace sb::layout
