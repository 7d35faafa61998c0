// A material as stored in a content file (Materials/...): the shader it is drawn with, its named
// colours ("_Color" for meshes and particles, "_Color1"/"_Color2" for a sky's gradient), an optional
// generated main texture and its starting offset. The content layer turns it into an engine material;
// styles name these files for their platform material, skies, horizons and particles.
#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

// The shader kinds of the rendering model (platform/render/Material.h), by the same names.
enum class MaterialShader : int32_t {
    Lit = 0,          // shaded mesh: platforms, decor
    Unlit = 1,        // flat colour x texture
    Transparent = 2,  // unlit, alpha blended: haze, particles
    Additive = 3,     // unlit, added to what is below: glows, sparks
    SkyGradient = 4,  // the sky: vertical gradient from "_Color1" (top) to "_Color2" (bottom)
};

inline constexpr EnumName<MaterialShader> kMaterialShaderNames[] = {
    {MaterialShader::Lit, "Lit"},
    {MaterialShader::Unlit, "Unlit"},
    {MaterialShader::Transparent, "Transparent"},
    {MaterialShader::Additive, "Additive"},
    {MaterialShader::SkyGradient, "SkyGradient"},
};

constexpr EnumTable<MaterialShader> MaterialShaderNames() {
    return kMaterialShaderNames;
}

class MaterialDescription {
public:
    MaterialShader Shader = MaterialShader::Lit;
    std::map<std::string, Color> Colors;  // by property name; a sky needs "_Color1" and "_Color2"
    AssetRef MainTexture;                 // a generated texture, or none
    Vector2 MainTextureOffset;

    static LoadResult<MaterialDescription> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const MaterialDescription&) const = default;
};

}  // namespace sb
