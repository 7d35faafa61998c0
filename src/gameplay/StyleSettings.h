// The look of one track, as stored in its style asset: the platform meshes, the platform material
// template with its texture offset per colour variant, the skies (one per colour index) and the
// materials of the horizon and floating particles. Engine objects are named by reference and resolved
// by the content layer, which binds them to the loaded asset once (BindResources).
//
// At run time the style steps through four colour variants: every platform renders with the one
// run material (a copy of SourceMaterial made at every level build) whose texture offset is
// OffsetMaterial x the colour index, and the scene's sky is a copy of the sky of that index, its
// "_Color1" and "_Color2" set (or blended) to those of the index's sky. The index runs back and forth
// over 0, 1, 2, 3; the direction of travel carries over from run to run while the asset stays loaded.
// Loaded assets are shared read-only, so this state lives in a block the asset owns (like a track's
// music): the runtime operations are const. Main thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sb {

class Component;
class Random;

// The engine objects a style's references name, resolved by the content layer.
struct StyleResources {
    std::array<MeshPtr, 3> meshes;  // BaseMesh, LineMesh, EdgeMesh: the order platforms take them in
    MaterialPtr sourceMaterial;
    std::vector<MaterialPtr> skyBoxes;  // one per colour index
    std::vector<MaterialPtr> horizons;
    std::vector<MaterialPtr> particles;
};

// The run-time state of a loaded style (see StyleSettings).
struct StyleRuntime {
    StyleResources resources;
    bool bound = false;
    MaterialPtr material;  // the run's copy of the source material
    MaterialPtr skyBox;    // the run's copy of a sky
    int32_t index = 0;
    int32_t iterator = 1;  // +1 or -1; not reset by Initialize
};

class StyleRuntimeSlot {
public:
    StyleRuntimeSlot() : block_(std::make_shared<StyleRuntime>()) {}
    StyleRuntimeSlot(const StyleRuntimeSlot& o) : block_(std::make_shared<StyleRuntime>(*o.block_)) {}
    StyleRuntimeSlot& operator=(const StyleRuntimeSlot& o) {
        if (this != &o) *block_ = *o.block_;
        return *this;
    }
    bool operator==(const StyleRuntimeSlot&) const { return true; }  // not part of the asset's data
    StyleRuntime& Get() const { return *block_; }

private:
    std::shared_ptr<StyleRuntime> block_;  // never null
};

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

    static constexpr int32_t kLastColorIndex = 3;  // four variants: 0..3 (the mesh count, 3, is the last)
    static constexpr float kOffsetBlendSeconds = 0.4f;
    static constexpr float kSkyBlendSeconds = 0.6f;

    static LoadResult<StyleSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    // ---- run time ----
    // Binds the resolved engine objects (the content layer, once per loaded asset).
    void BindResources(StyleResources resources) const;
    bool HasResources() const { return runtime_.Get().bound; }
    // The initialisation step, run at every level build: meshes in platform order, a random colour
    // index 0..2, a fresh run material at that index's offset and a fresh copy of that index's sky.
    void Initialize(Random& random) const;
    // The same with a chosen starting index (kept within the skies there are).
    void InitializeAt(int32_t index) const;
    // The run material every platform renders with, and the run's sky (null before Initialize).
    const MaterialPtr& Material() const { return runtime_.Get().material; }
    const MaterialPtr& SkyBox() const { return runtime_.Get().skyBox; }
    std::span<const MeshPtr> GetMeshes() const { return runtime_.Get().resources.meshes; }
    int32_t ColorIndex() const { return runtime_.Get().index; }
    int32_t ColorDirection() const { return runtime_.Get().iterator; }
    // Steps to the next colour variant, blended when `isTween` (the blends belong to `tweenOwner`).
    void NextColor(bool isTween, Component& tweenOwner) const;
    // Applies the current index at once, or blended over 0.4 s (offset) and 0.6 s (sky colours).
    void SetMaterial() const;
    void SetMaterialTween(Component& tweenOwner) const;
    // A uniformly chosen horizon / particle material (null when there is none).
    const MaterialPtr& RandomHorizonMaterial(Random& random) const;
    const MaterialPtr& RandomParticleMaterial(Random& random) const;

    bool operator==(const StyleSettings&) const = default;

private:
    const MaterialPtr* SkyAt(int32_t index) const;

    StyleRuntimeSlot runtime_;
};

}  // namespace sb
