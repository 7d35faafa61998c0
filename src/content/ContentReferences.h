// Checks a reference to a generated object (content/GeneratedNames.h) from an asset: a platform mesh,
// a texture, an object template or a sprite. A sprite of a family is only valid when the asset it is
// drawn from exists. Files (materials, looks, styles, clips) are loaded by the validator instead.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "gameplay/PlatformType.h"
#include "platform/assets/AssetRef.h"

namespace sb {

class ContentReferences {
public:
    explicit ContentReferences(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

    // Each returns why `ref` does not name such an object, or an empty string when it does.
    std::string MeshProblem(const AssetRef& ref) const;
    std::string TextureProblem(const AssetRef& ref) const;
    std::string SpriteProblem(const AssetRef& ref) const;
    std::string TemplateProblem(const AssetRef& ref) const;

    // The kind of platform a template builds, if `ref` names a template.
    static std::optional<PlatformType> TemplateKind(const AssetRef& ref);

private:
    std::filesystem::path root_;
};

}  // namespace sb
