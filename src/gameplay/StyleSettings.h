// The look of one track, as stored in its style asset: the platform meshes, the platform material
// template with its texture offset per colour variant, the skies (one per colour index) and the
// materials of the horizon and floating particles. Engine objects are named by reference and resolved
// by the content layer. This is the asset's data; the colour cycling works on top of it.
#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"

namespace sb {

class StyleSettings {
public:
    // Colour indexes 0..3 are used, so at least four skies are needed.
    static constexpr size_t kMinSkyBoxes = 4;

    AssetRef BaseMesh;
    AssetRef EdgeMesh;
    AssetRef LineMesh;
    AssetRef SourceMaterial;
    Vector2 OffsetMaterial;           // texture offset per colour index; variant i uses OffsetMaterial * i
    std::vector<AssetRef> SkyBoxes;   // materials with the colours "_Color1" and "_Color2"
    std::vector<AssetRef> Horizons;   // at least one: a random one is picked
    std::vector<AssetRef> Particles;  // at least one: a random one is picked

    static LoadResult<StyleSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const StyleSettings&) const = default;
};

}  // namespace sb
