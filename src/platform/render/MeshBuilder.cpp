/*
 * Gathers vertices, indices and sub-mesh runs, then moves them into a new mesh and resets itself
 * for another. Triangles name their corners by the indices AddVertex returns.
 */
#include "platform/render/MeshBuilder.h"

namespace sb {

uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv, Color color) {
    vertices_.push_back({position, normal, uv, color});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Splits along the a-c diagonal; both halves keep the quad's winding.
void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    const uint32_t i = AddVertex(a, n, {0, 0}, color);
    AddVertex(b, n, {0, 1}, color);
    AddVertex(c, n, {1, 1}, color);
    AddVertex(d, n, {1, 0}, color);
    AddQuad(i, i + 1, i + 2, i + 3);
}

void MeshBuilder::EndSubMesh() {
    const auto end = static_cast<uint32_t>(indices_.size());
    // An empty run is skipped, so calling this twice in a row adds nothing.
    if (end > subMeshStart_) subMeshes_.push_back({subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
}

MeshPtr MeshBuilder::Build(std::string name) {
    // Closes the trailing run once sub-meshes are in use. Otherwise the list stays empty and
    // SetGeometry makes one covering every index.
    if (!subMeshes_.empty()) EndSubMesh();
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetGeometry(std::move(vertices_), std::move(indices_), std::move(subMeshes_));
    vertices_ = {};
    indices_ = {};
    subMeshes_ = {};
    subMeshStart_ = 0;
    return mesh;
}

}  // namespace sb
