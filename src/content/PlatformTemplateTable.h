// The level builder's table of platform templates, as stored in the built-in resource
// "Level/PlatformTemplates": one template per designed platform kind (`_prefabs`, entries of
// PrefabPlatform), the barrier placed behind every moved platform and the finish platform. Templates
// are named by reference (see content/GeneratedNames.h). A track may only use kinds listed here.
#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/PlatformType.h"
#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"

namespace sb {

// One entry of the template table: the kind a template is registered for, and the template.
struct PrefabPlatform {
    sb::PlatformType PlatformType = PlatformType::Simple;
    AssetRef Prefab;

    bool operator==(const PrefabPlatform&) const = default;
};

class PlatformTemplateTable {
public:
    static constexpr const char* kResourcePath = "Level/PlatformTemplates";

    std::vector<PrefabPlatform> _prefabs;  // one entry per kind; a second entry of a kind is an error
    AssetRef _barierTriggerPrefab;
    AssetRef _finishPrefab;

    // The template registered for `kind`, if any.
    std::optional<AssetRef> TemplateFor(PlatformType kind) const;

    static LoadResult<PlatformTemplateTable> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const PlatformTemplateTable&) const = default;
};

}  // namespace sb
