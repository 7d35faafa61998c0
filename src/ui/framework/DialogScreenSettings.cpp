/*
 * Reads the dialog texts from JSON, writes them back in the same shape, and finds an entry by its
 * type. The asset's name comes from its source and is not written out; it serves the log line of a
 * failed search.
 */
#include "ui/framework/DialogScreenSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"
#include "platform/core/Log.h"

namespace sb {

namespace {

// The type's name, or its number when it is none of the known types (a value read from elsewhere).
std::string DialogTypeName(DialogScreenType type) {
    std::string_view name = ToString(type);
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

}  // namespace

LoadResult<DialogScreenSettings> DialogScreenSettings::FromJson(const nlohmann::json& json,
                                                                const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    DialogScreenSettings s;
    s.name_ = source.name;
    if (root.ExpectObject({"dialogSettings"})) {
        s.dialogSettings = root["dialogSettings"].Entries([](JsonNode n) {
            Data d;
            if (n.ExpectObject({"type", "headerText", "bodyText"})) {
                d.type = n["type"].Enum(DialogScreenTypeNames());
                d.headerText = n["headerText"].String();
                d.bodyText = n["bodyText"].String();
            }
            // An entry of the wrong shape still yields a default Data, so reading carries on with
            // the next one.
            return d;
        });
    }
    // Failure is checked once, after all entries have been read, so a partly filled result is not
    // handed out.
    if (reader.Failed()) return reader.Error();
    return s;
}

nlohmann::json DialogScreenSettings::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : dialogSettings)
        a.push_back({{"type", EnumToJson(DialogScreenTypeNames(), d.type)},
                     {"headerText", d.headerText},
                     {"bodyText", d.bodyText}});
    return {{"dialogSettings", a}};
}

const DialogScreenSettings::Data* DialogScreenSettings::FindSettings(DialogScreenType type) const {
    // The first match wins when a type is listed twice. The result points into dialogSettings, so
    // it holds only while that list stays unchanged; callers must expect null.
    for (const Data& d : dialogSettings)
        if (d.type == type) return &d;
    Log::Info("[Module.Ui] No data found for DialogScreenType=" + DialogTypeName(type) + " in " +
              (name_.empty() ? std::string("DialogScreenSettings") : name_));
    return nullptr;
}

}  // namespace sb
