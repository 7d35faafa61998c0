/*
 * Keeps a node's local pose as the source of truth and derives world values from it through the
 * parent chain. Setters for world values convert into the parent's space and end in the local
 * setters, which mark the subtree dirty; the matrix is rebuilt on the next read. Re-parenting
 * edits the links on both sides, then settles the local pose and the caches before telling the
 * owner.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sb {

void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty node are dirty already
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
    if (dirty_) {
        Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion cleans all ancestors first, so a clean node never sits below a dirty one.
        // MarkDirty's early return depends on that.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::Position() const {
    return LocalToWorld().Translation();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().MultiplyPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    // Composed from quaternions rather than read out of the matrix, so scale along the chain
    // cannot distort it.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the inverse goes on the left.
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->LossyScale(), localScale_);
}

void Transform::Rotate(Vector3 axis, float degrees, bool localSpace) {
    Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    if (localSpace) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting a node to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Searched from the back: the destroy pass frees children last-first, so each is found at once.
    auto& siblings = parent_->children_;
    // A reverse iterator's base() lies one element further on, hence the next: with {A, B, C} and
    // this == B, it steps to A, whose base() is B. The node must be in the list.
    siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning("Transform: cannot parent '" + owner_->Name() + "' under itself or its own descendant");
        return false;
    }
    if (parent && &parent->Owner().GetWorld() != &owner_->GetWorld()) {
        Log::Warning("Transform: cannot parent '" + owner_->Name() + "' under an object of another world");
        return false;
    }
    // Read before detaching, because all three are computed through the old parent.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (keepWorldPose) {
        if (parent_) {
            localPosition_ = parent_->WorldToLocal().MultiplyPoint(worldPos);
            localRotation_ = (parent_->Rotation().Inverse() * worldRot).Normalized();
            Vector3 ps = parent_->LossyScale();
            // World scale 6 under parent scale 2 gives 3; under a parent scale of 0 it stays 6
            // instead of dividing by zero.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force MarkDirty to walk the subtree
    MarkDirty();
    owner_->OnParentChanged();
    return true;
}

Transform* Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts positions after removal: moving A to 1 in {A, B, C} gives {B, A, C}.
    // Negative or too large means last.
    if (index < 0 || index > static_cast<int>(s.size())) index = static_cast<int>(s.size());
    s.insert(s.begin() + index, this);
}

}  // namespace sb
