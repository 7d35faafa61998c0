// Draws a mesh deformed by its blend shapes. One weight per blend shape, each 0..100 (values outside
// are clamped, an index the mesh does not have is refused with a warning); the deformed vertices are
// rebuilt into a buffer owned here only when a weight or the mesh changed, so steady frames allocate
// nothing.
#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace sb {

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(MeshPtr mesh) { SetSharedMesh(std::move(mesh)); }

    RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
    const Mesh* DrawMesh() const override { return mesh_.get(); }
    std::span<const Vertex> DrawVertices() const override;

    const MeshPtr& SharedMesh() const { return mesh_; }
    // Sets the mesh; weights are kept for the blend shapes both meshes have, the rest start at 0.
    void SetSharedMesh(MeshPtr mesh);

    int BlendShapeCount() const { return mesh_ ? mesh_->BlendShapeCount() : 0; }
    float GetBlendShapeWeight(int index) const;
    // Returns false (and logs) for an index outside 0..BlendShapeCount()-1. NaN counts as 0.
    bool SetBlendShapeWeight(int index, float weight);
    // Changes whenever the drawn vertices change (for the backend's vertex upload).
    uint64_t DeformedVersion() const;

    std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }

private:
    void Rebuild() const;

    MeshPtr mesh_;
    std::vector<float> weights_;
    mutable std::vector<Vertex> deformed_;
    mutable bool dirty_ = true;
    mutable uint64_t builtMeshVersion_ = 0;
    mutable uint64_t deformedVersion_ = 0;
};

}  // namespace sb
