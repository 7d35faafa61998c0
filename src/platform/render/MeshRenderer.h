// Draws the mesh of the MeshFilter on the same object with the renderer's materials.
#pragma once
#include "platform/core/Ref.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace sb {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { SetMaterial(std::move(material)); }

    RendererKind Kind() const override { return RendererKind::Mesh; }
    const Mesh* DrawMesh() const override;
    // The filter on this object, or nullptr (looked up again if it was destroyed or added later).
    MeshFilter* Filter() const;

    std::string_view TypeName() const override { return "MeshRenderer"; }

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace sb
