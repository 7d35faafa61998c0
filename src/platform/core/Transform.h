// Position, rotation and scale of a GameObject relative to its parent, the ordered list of children,
// and world/local conversions. World values are cached and recomputed lazily after a change anywhere
// above (a dirty node always has dirty descendants, so marking stops early).
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sb {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& Owner() const { return *owner_; }

    // Local values (relative to the parent).
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Scale in world space, ignoring any skew from rotated non-uniform parents.
    Vector3 LossyScale() const;
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Adds a rotation of `degrees` about `axis`, given in local space (or world space).
    void Rotate(Vector3 axis, float degrees, bool localSpace = true);

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    Transform& Root();
    // Re-parents; keepWorldPose keeps the world position, rotation and scale. A null parent makes it a
    // root. Parenting under itself or a descendant is refused (returns false, logs a warning).
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& Children() const { return children_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // owned by the world; kept consistent by the engine
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_;
    mutable bool dirty_ = true;
};

}  // namespace sb
