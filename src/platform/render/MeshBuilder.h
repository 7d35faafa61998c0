// Accumulates vertices and triangles while a generated mesh is being made, then hands them to a Mesh.
// Used by the shape generators; triangles are given clockwise as seen from their front.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace sb {

class MeshBuilder {
public:
    uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv, Color color = Color::White());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A quad a-b-c-d given clockwise seen from its front.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // A flat four-corner face (corners clockwise seen from the front); its normal comes from the corners.
    void AddFlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color = Color::White());
    // Ends the current sub-mesh; the indices added after it form the next one.
    void EndSubMesh();
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices_.size()); }
    std::vector<Vertex>& Vertices() { return vertices_; }

    // Moves the geometry into a new mesh (the builder is left empty).
    MeshPtr Build(std::string name);

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    uint32_t subMeshStart_ = 0;
};

}  // namespace sb
