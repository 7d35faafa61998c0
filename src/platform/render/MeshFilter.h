// Holds the mesh of an object; the object's MeshRenderer draws it. Several filters may share one mesh.
#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace sb {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : mesh_(std::move(mesh)) {}

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    std::string_view TypeName() const override { return "MeshFilter"; }

private:
    MeshPtr mesh_;
};

}  // namespace sb
