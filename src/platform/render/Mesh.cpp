/*
 * Checks and stores triangle geometry with its blend shapes, and computes deformed vertices on the
 * CPU. SetGeometry tests all its input before moving any of it in, so a refusal leaves the old
 * mesh whole. Blend shapes must be added after the geometry, because their deltas are matched one
 * to one with the vertices present at that moment. Successful edits raise the version, while
 * ApplyBlendShapes only reads the mesh and writes to the caller's array.
 */
#include "platform/render/Mesh.h"

#include <string>

#include "platform/core/Log.h"

namespace sb {

namespace {
std::string MeshLabel(const std::string& name) {
    return "Mesh '" + name + "': ";
}
}  // namespace

bool Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                       std::vector<SubMesh> subMeshes) {
    if (indices.size() % 3 != 0) {
        Log::Error(MeshLabel(name_) + "index count " + std::to_string(indices.size()) +
                   " is not a multiple of 3");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::Error(MeshLabel(name_) + "index " + std::to_string(i) + " is past the " +
                       std::to_string(vertices.size()) + " vertices");
            return false;
        }
    // An empty mesh also gets one sub-mesh, with zero indices.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    // The sum is taken in 64 bits: firstIndex 4294967295 plus a count of 3 would wrap to 2 in 32
    // bits and pass the test. Sub-meshes may overlap or leave gaps.
    for (const SubMesh& s : subMeshes)
        if (uint64_t{s.firstIndex} + s.indexCount > indices.size() || s.indexCount % 3 != 0) {
            Log::Error(MeshLabel(name_) + "sub-mesh [" + std::to_string(s.firstIndex) + ", +" +
                       std::to_string(s.indexCount) + ") does not fit the " + std::to_string(indices.size()) +
                       " indices in whole triangles");
            return false;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    // Old deltas are sized for the old vertices; with a larger new mesh, ApplyBlendShapes would
    // read past their end.
    blendShapes_.clear();
    RecalculateBounds();
    ++version_;
    return true;
}

bool Mesh::AddBlendShape(std::string name, std::vector<Vector3> positionDeltas,
                         std::vector<Vector3> normalDeltas) {
    if (positionDeltas.size() != vertices_.size() || normalDeltas.size() != vertices_.size()) {
        Log::Error(MeshLabel(name_) + "blend shape '" + name + "' has " +
                   std::to_string(positionDeltas.size()) + " position and " +
                   std::to_string(normalDeltas.size()) + " normal deltas for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    blendShapes_.push_back({std::move(name), std::move(positionDeltas), std::move(normalDeltas)});
    ++version_;
    return true;
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::ApplyBlendShapes(std::span<const float> weights, std::vector<Vertex>& out) const {
    out.assign(vertices_.begin(), vertices_.end());
    bool any = false;
    // Shapes without a weight and weights without a shape are both ignored.
    for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
        // Weight 25 gives w = 0.25, and 250 is clamped to 100, giving 1. Offsets of several shapes
        // add up.
        const float w = Clamp(weights[s], 0.0f, kMaxBlendWeight) / kMaxBlendWeight;
        if (!(w > 0.0f)) continue;  // also skips NaN
        any = true;
        const BlendShape& shape = blendShapes_[s];
        for (size_t v = 0; v < out.size(); ++v) {
            out[v].position += shape.positionDeltas[v] * w;
            out[v].normal += shape.normalDeltas[v] * w;
        }
    }
    // Added deltas change the normals' length; when no shape took part, the base normals go out
    // exactly as stored.
    if (any)
        for (Vertex& v : out)
            v.normal = v.normal.Normalized();
}

void Mesh::SetVertexColor(Color c) {
    for (Vertex& v : vertices_)
        v.color = c;
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace sb
