// A box of `size` around the collider's centre, turned with the object and scaled by its scale.
#pragma once
#include "platform/physics/Collider.h"

namespace sb {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size) { SetSize(size); }

    ColliderKind Kind() const override { return ColliderKind::Box; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s) { size_ = {s.x > 0 ? s.x : 0.0f, s.y > 0 ? s.y : 0.0f, s.z > 0 ? s.z : 0.0f}; }

    std::string_view TypeName() const override { return "BoxCollider"; }

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace sb
