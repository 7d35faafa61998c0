// Base of the components that draw a mesh: the materials (sub-mesh i uses material i, the last one
// repeating), the layer a camera's culling mask selects, and membership of the world's render registry
// while enabled on an active object. Disabling the component hides it; the object stays.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sb {

enum class RendererKind { Mesh, SkinnedMesh };

class Renderer : public Component {
public:
    ~Renderer() override;

    virtual RendererKind Kind() const = 0;
    // The mesh to draw, or nullptr (nothing is drawn).
    virtual const Mesh* DrawMesh() const = 0;
    // Vertices to draw instead of the mesh's own (a deformed copy), or empty to use the mesh's.
    virtual std::span<const Vertex> DrawVertices() const { return {}; }

    // The first material (null when there is none).
    const MaterialPtr& GetMaterial() const;
    void SetMaterial(MaterialPtr m);
    std::span<const MaterialPtr> Materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    // The material sub-mesh `index` is drawn with (the last material repeats; null without any).
    const Material* MaterialForSubMesh(int index) const;

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    uint32_t LayerBit() const { return 1u << static_cast<unsigned>(layer_); }

    // Drawn at all: enabled, on an active object, with a mesh of at least one triangle and a material.
    bool IsDrawable() const;
    // World-space box around the drawn mesh (zero-size at the object's position without a mesh).
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<MaterialPtr> materials_;
    int layer_ = 0;
    int registrySlot_ = -1;
};

}  // namespace sb
