/*
 * Resolves which material each sub-mesh uses, decides whether there is anything to draw, and
 * measures the drawn shape in world space. The mesh and any deformed vertices come from the
 * subclass through DrawMesh and DrawVertices.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace sb {

Renderer::~Renderer() = default;

const MaterialPtr& Renderer::GetMaterial() const {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const MaterialPtr kNone;
    return materials_.empty() ? kNone : materials_.front();
}

void Renderer::SetMaterial(MaterialPtr m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
}

const Material* Renderer::MaterialForSubMesh(int index) const {
    if (materials_.empty()) return nullptr;
    // A negative index counts as 0. With two materials, index 5 gives the second.
    const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
    return materials_[i < materials_.size() ? i : materials_.size() - 1].get();
}

bool Renderer::IsDrawable() const {
    if (!IsActiveAndEnabled() || !GetMaterial()) return false;
    const Mesh* mesh = DrawMesh();
    return mesh && mesh->TriangleCount() > 0;
}

Bounds Renderer::WorldBounds() const {
    const Mesh* mesh = DrawMesh();
    if (!mesh) return {GetTransform().Position(), {}};
    std::span<const Vertex> deformed = DrawVertices();
    Bounds local = mesh->GetBounds();
    // Deformed vertices can leave the mesh's own box, so the box is measured again from them.
    if (!deformed.empty()) {
        Vector3 lo = deformed[0].position, hi = lo;
        for (const Vertex& v : deformed) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        local = Bounds::FromMinMax(lo, hi);
    }
    return local.Transformed(GetTransform().LocalToWorld());
}

void Renderer::OnEnable() {
    RenderRegistry::Of(GetWorld()).AddRenderer(*this, registrySlot_);
}

void Renderer::OnDisable() {
    // Looks the registry up without installing one just to leave it.
    if (auto* registry = GetWorld().Service<RenderRegistry>()) registry->RemoveRenderer(registrySlot_);
}

}  // namespace sb
