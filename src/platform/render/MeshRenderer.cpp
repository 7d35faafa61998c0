/*
 * Reaches the mesh through the filter on the same object, remembering that filter and searching
 * again only when the reference yields null.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace sb {

MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* f = filter_.Get()) return f;
    MeshFilter* f = Owner().Find<MeshFilter>();
    if (f) filter_ = Ref<MeshFilter>(f);
    return f;
}

const Mesh* MeshRenderer::DrawMesh() const {
    const MeshFilter* f = Filter();
    return f ? f->GetMesh().get() : nullptr;
}

}  // namespace sb
