#include "ui/framework/DialogScreenSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {

LoadResult<DialogScreenSettings> DialogScreenSettings::FromJson(const nlohmann::json& json,
                                                                const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    DialogScreenSettings s;
    s.name_ = source.name;
    if (root.ExpectObject({"dialogSettings"})) {
        s.dialogSettings = root["dialogSettings"].Array([](JsonNode n) {
            Data d;
            if (n.ExpectObject({"type", "headerText", "bodyText"})) {
                d.type = n["type"].Enum(DialogScreenTypeNames());
                d.headerText = n["headerText"].String();
                d.bodyText = n["bodyText"].String();
            }
            return d;
        });
    }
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

}  // namespace sb
