/*
 * Ties components to their object and keeps its activation in step with its ancestors, handing new
 * components and changes of effective activation to the World.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace sb {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->RegisterComponent(ref);
}

// The flag of the topmost ancestor decides; one set on a child has no effect here.
bool GameObject::KeptAcrossScenes() const {
    const Transform* t = &transform_;
    while (t->Parent())
        t = t->Parent();
    return t->Owner().keepAcrossScenes_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    // Reads the parent's cached flag instead of walking the whole chain, so a parent must be up to
    // date before its children refresh.
    bool now = activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    if (now) {
        world_->ActivateSubtree(*this);
    } else {
        world_->DeactivateSubtree(*this);
    }
}

}  // namespace sb
