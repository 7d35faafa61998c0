// A sphere of `radius` around the collider's centre; scaled by the largest axis of the object's scale.
#pragma once
#include "platform/physics/Collider.h"

namespace sb {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) { SetRadius(radius); }

    ColliderKind Kind() const override { return ColliderKind::Sphere; }
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r > 0 ? r : 0.0f; }

    std::string_view TypeName() const override { return "SphereCollider"; }

private:
    float radius_ = 0.5f;
};

}  // namespace sb
