// The dialog texts asset of the UI module: a header and a body text per kind of message. Loaded from
// the built-in resources at AssetPath when the screen manager has none set.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"
#include "ui/framework/DialogScreenType.h"

namespace sb {

class DialogScreenSettings {
public:
    // The module folder joined with the class name.
    static constexpr std::string_view AssetPath = "Module.Ui/DialogScreenSettings";

    struct Data {
        DialogScreenType type = DialogScreenType::None;
        std::string headerText;
        std::string bodyText;
        bool operator==(const Data&) const = default;
    };

    std::vector<Data> dialogSettings;

    // The asset's name (used in the UI module's messages).
    const std::string& Name() const { return name_; }

    // The first entry of that type; none (after an information line naming the type and this asset)
    // when there is no such entry.
    const Data* FindSettings(DialogScreenType type) const;

    static LoadResult<DialogScreenSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const DialogScreenSettings&) const = default;

private:
    std::string name_;
};

}  // namespace sb
