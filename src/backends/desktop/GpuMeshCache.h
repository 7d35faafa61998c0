// GPU copies of meshes: one vertex array object per mesh (interleaved vertices, indices, and the
// per-instance model-matrix inputs 4..7 read from the renderer's instance buffer), uploaded on first
// use and again when the mesh's version moves. Deformed vertices of a skinned renderer get a buffer of
// their own per renderer. Entries watch their mesh (weak pointer) or renderer (weak handle); Sweep frees
// the GL objects of the ones that are gone, so an address reused by a new mesh is never mistaken for
// the old one.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace sb {

class Renderer;
struct DrawStats;

struct GpuMesh {
    uint32_t vao = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint64_t version = 0;       // mesh (or deformed vertices) version uploaded
    uint64_t indexVersion = 0;  // mesh version the indices came from
    int indexCount = 0;
    int vertexCount = 0;
};

// Vertex inputs of the mesh program (see ShaderSources.h).
inline constexpr uint32_t kInstanceMatrixLocation = 4;

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The GPU copy of a shared mesh, uploaded if new or changed; nullptr for an empty mesh.
    const GpuMesh* ForMesh(const MeshPtr& mesh, DrawStats& stats);
    // The GPU copy of a renderer's deformed vertices (indices of `mesh`), uploaded when `version` moved.
    const GpuMesh* ForDeformed(Renderer& renderer, const MeshPtr& mesh, std::span<const Vertex> vertices,
                               uint64_t version, DrawStats& stats);

    // Frees the copies of meshes and renderers that no longer exist.
    void Sweep();
    size_t Count() const { return meshes_.size() + deformed_.size(); }

private:
    struct MeshEntry {
        GpuMesh gpu;
        std::weak_ptr<const Mesh> owner;
    };
    struct DeformedEntry {
        GpuMesh gpu;
        Ref<Renderer> owner;
        std::weak_ptr<const Mesh> indicesOf;  // the mesh the indices were taken from
    };
    static void Create(GpuMesh& gpu);
    static void Destroy(GpuMesh& gpu);
    static void UploadVertices(GpuMesh& gpu, std::span<const Vertex> vertices);
    static void UploadIndices(GpuMesh& gpu, const Mesh& mesh);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Renderer*, DeformedEntry> deformed_;
};

}  // namespace sb
