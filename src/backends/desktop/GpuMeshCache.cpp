/*
 * Keeps vertex and index buffers on the GPU in step with meshes in memory. ForMesh and ForDeformed
 * look up an entry by address, check through its weak owner that the address still means the same
 * object, and upload only when a version differs. The pointers they return lead into the maps:
 * adding entries leaves them valid, but Sweep or a lookup that finds a dead owner can end them.
 * Every method except Count may call GL, the destructor included, so a context must be current.
 */
#include "backends/desktop/GpuMeshCache.h"

#include <epoxy/gl.h>

#include "backends/desktop/DrawStats.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace sb {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : meshes_)
        Destroy(entry.gpu);
    for (auto& [renderer, entry] : deformed_)
        Destroy(entry.gpu);
}

void GpuMeshCache::Create(GpuMesh& gpu) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The model matrix comes per instance; its buffer and offset are set for each instanced draw.
    for (GLuint i = 0; i < 4; ++i) {
        // A mat4 input takes four consecutive locations, one per column; divisor 1 moves them on
        // once per instance instead of once per vertex.
        glEnableVertexAttribArray(kInstanceMatrixLocation + i);
        glVertexAttribDivisor(kInstanceMatrixLocation + i, 1);
    }
    // The vertex array records the index buffer binding, so this must come before it is unbound;
    // the vertex buffer was captured by each glVertexAttribPointer call above.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBindVertexArray(0);
}

// Resetting the struct also sets vertexCount to 0, so the next UploadVertices allocates storage
// for the new buffer instead of writing into one that has none.
void GpuMeshCache::Destroy(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    gpu = GpuMesh{};
}

void GpuMeshCache::UploadVertices(GpuMesh& gpu, std::span<const Vertex> vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size_bytes());
    // An unchanged count means the storage already has the right size and is overwritten in place;
    // another count reallocates it.
    if (static_cast<int>(vertices.size()) == gpu.vertexCount) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_DYNAMIC_DRAW);
        gpu.vertexCount = static_cast<int>(vertices.size());
    }
}

void GpuMeshCache::UploadIndices(GpuMesh& gpu, const Mesh& mesh) {
    // Binding an index buffer changes whichever vertex array is bound, so the mesh's own is bound
    // first and released afterwards to keep later code from altering it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.Indices().size());
    gpu.indexVersion = mesh.Version();
}

const GpuMesh* GpuMeshCache::ForMesh(const MeshPtr& mesh, DrawStats& stats) {
    if (!mesh || mesh->Indices().empty() || mesh->Vertices().empty()) return nullptr;
    auto [it, added] = meshes_.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    if (!added && entry.owner.expired()) {
        // The address belongs to a new mesh now: start over.
        Destroy(entry.gpu);
        added = true;
    }
    if (added) {
        entry.owner = mesh;
        Create(entry.gpu);
    }
    // A new entry starts at version 0, which a mesh might also report, so the added flag forces
    // the first upload.
    if (added || entry.gpu.version != mesh->Version()) {
        UploadVertices(entry.gpu, mesh->Vertices());
        UploadIndices(entry.gpu, *mesh);
        entry.gpu.version = mesh->Version();
        ++stats.bufferUploads;
    }
    return &entry.gpu;
}

const GpuMesh* GpuMeshCache::ForDeformed(Renderer& renderer, const MeshPtr& mesh,
                                         std::span<const Vertex> vertices, uint64_t version,
                                         DrawStats& stats) {
    // The mesh's indices address the deformed vertices, so both vertex arrays must have the same
    // length.
    if (!mesh || mesh->Indices().empty() || vertices.size() != mesh->Vertices().size()) return nullptr;
    auto [it, added] = deformed_.try_emplace(&renderer);
    DeformedEntry& entry = it->second;
    if (!added && !entry.owner.IsAlive()) {
        Destroy(entry.gpu);
        added = true;
    }
    if (added) {
        entry.owner = Ref<Renderer>(&renderer);
        Create(entry.gpu);
    }
    bool upload = added || entry.gpu.version != version;
    // Neither pointer ordering before the other means they share one control block, which compares
    // ownership without locking. A plain address could match a different mesh created where the
    // old one stood.
    const bool sameMesh = !entry.indicesOf.owner_before(mesh) && !mesh.owner_before(entry.indicesOf) &&
                          !entry.indicesOf.expired();
    if (added || !sameMesh || entry.gpu.indexVersion != mesh->Version()) {
        UploadIndices(entry.gpu, *mesh);
        entry.indicesOf = mesh;
        // Another mesh may bring another vertex count while the caller's version stays equal, so
        // new indices always take the vertices with them.
        upload = true;
    }
    if (upload) {
        UploadVertices(entry.gpu, vertices);
        entry.gpu.version = version;
        ++stats.bufferUploads;
    }
    return &entry.gpu;
}

void GpuMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Destroy(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = deformed_.begin(); it != deformed_.end();) {
        if (!it->second.owner.IsAlive()) {
            Destroy(it->second.gpu);
            it = deformed_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sb
