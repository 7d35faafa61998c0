// Triangle geometry in the form a GPU takes it: one interleaved vertex array (position, normal, uv,
// colour), one index array split into sub-meshes, and blend shapes as per-vertex deltas of position and
// normal. A version counter changes with every edit so a backend re-uploads only what changed.
//
// Winding: a triangle's front is the side from which its vertices run clockwise (the usual convention of
// a left-handed, y-up world), i.e. Cross(b - a, c - a) points out of the front face.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace sb {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};
static_assert(sizeof(Vertex) == 12 * sizeof(float), "vertices are uploaded as 12 tightly packed floats");

// A run of the index array drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// A target shape as offsets from the base vertices; weight 100 applies the offsets in full.
struct BlendShape {
    std::string name;
    std::vector<Vector3> positionDeltas;  // one per vertex
    std::vector<Vector3> normalDeltas;    // one per vertex
};

class Mesh {
public:
    static constexpr float kMaxBlendWeight = 100.0f;

    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const uint32_t> Indices() const { return indices_; }
    std::span<const SubMesh> SubMeshes() const { return subMeshes_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Replaces the geometry (and drops the blend shapes). Without sub-meshes, one covers every index.
    // Refused, with an error and the mesh unchanged, when the index count is not a multiple of 3, an index
    // is out of range, or a sub-mesh runs past the indices.
    bool SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});
    // Adds a blend shape; refused (error, false) unless both delta arrays have one entry per vertex.
    bool AddBlendShape(std::string name, std::vector<Vector3> positionDeltas,
                       std::vector<Vector3> normalDeltas);
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const BlendShape& GetBlendShape(int index) const { return blendShapes_[static_cast<size_t>(index)]; }
    // Index of the named blend shape, or -1.
    int BlendShapeIndex(std::string_view name) const;

    // Writes the vertices deformed by `weights` (one per blend shape, each clamped to 0..100; missing
    // ones count as 0) into `out`, resizing it to the vertex count. Normals are renormalised.
    void ApplyBlendShapes(std::span<const float> weights, std::vector<Vertex>& out) const;

    // Sets every vertex colour (meshes are white unless coloured).
    void SetVertexColor(Color c);

    // Bounds of the base vertices.
    const Bounds& GetBounds() const { return bounds_; }
    uint64_t Version() const { return version_; }

private:
    void RecalculateBounds();

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace sb
