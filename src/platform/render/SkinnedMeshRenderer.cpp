/*
 * Keeps the blend weights and a lazily deformed copy of the mesh's vertices. Setters only mark the
 * copy dirty; DrawVertices and DeformedVersion both go through Rebuild, which does the work when
 * it is next needed.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sb {

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Weights carry over by index: going from three shapes to two drops the third.
    weights_.resize(mesh_ ? static_cast<size_t>(mesh_->BlendShapeCount()) : 0, 0.0f);
    dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Checks both counts, since the mesh's number of shapes can differ from the weights stored
    // here.
    if (index < 0 || static_cast<size_t>(index) >= weights_.size() || index >= BlendShapeCount()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning("SkinnedMeshRenderer on '" + Owner().Name() + "': no blend shape " +
                     std::to_string(index) + " (the mesh has " + std::to_string(BlendShapeCount()) + ")");
        return false;
    }
    const float w = std::isnan(weight) ? 0.0f : Clamp(weight, 0.0f, Mesh::kMaxBlendWeight);
    // A blend shape added to the mesh after it was set here gets its weight slot now.
    if (weights_.size() < static_cast<size_t>(BlendShapeCount()))
        weights_.resize(static_cast<size_t>(BlendShapeCount()), 0.0f);
    float& slot = weights_[static_cast<size_t>(index)];
    // Setting an equal weight leaves the buffer valid and avoids a rebuild.
    if (slot != w) {
        slot = w;
        dirty_ = true;
    }
    return true;
}

void SkinnedMeshRenderer::Rebuild() const {
    if (!mesh_) {
        deformed_.clear();
        return;
    }
    // The version check catches changes to the shared mesh itself, which do not set `dirty_` here.
    if (!dirty_ && builtMeshVersion_ == mesh_->Version()) return;
    mesh_->ApplyBlendShapes(weights_, deformed_);
    builtMeshVersion_ = mesh_->Version();
    dirty_ = false;
    ++deformedVersion_;
}

std::span<const Vertex> SkinnedMeshRenderer::DrawVertices() const {
    Rebuild();
    return deformed_;
}

uint64_t SkinnedMeshRenderer::DeformedVersion() const {
    // Rebuilding first makes the number match the vertices DrawVertices would return now.
    Rebuild();
    return deformedVersion_;
}

}  // namespace sb
