// The screen catalogue asset of the UI module: the screen templates the screen manager copies, by
// template name (resolved by the content layer, which builds the templates). Loaded from the built-in
// resources at AssetPath when the manager has none set.
#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

class ViewsStorage {
public:
    // The module folder joined with the class name.
    static constexpr std::string_view AssetPath = "Module.Ui/ViewsStorage";

    std::vector<AssetRef> animatorScreens;

    static LoadResult<ViewsStorage> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const ViewsStorage&) const = default;
};

}  // namespace sb
