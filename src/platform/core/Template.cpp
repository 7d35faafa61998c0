/*
 * Keeps one built prototype of a template per world, made on first request, and destroys those
 * still alive along with the template.
 */
#include "platform/core/Template.h"

#include "platform/core/World.h"

namespace sb {

Template::~Template() {
    for (auto& r : prototypes_)
        if (GameObject* p = r.Get()) p->GetWorld().Destroy(*p);
}

GameObject& Template::Prototype(World& world) const {
    // Dead handles go first, so the loop below can dereference each one.
    std::erase_if(prototypes_, [](const Ref<GameObject>& r) { return !r; });
    for (auto& r : prototypes_)
        if (&r->GetWorld() == &world) return *r;
    GameObject& holder = world.PrototypeHolder();
    World::BuildScope scope(world);
    GameObject& root = world.CreateObject(name_, &holder.GetTransform());
    root.isPrototype_ = true;
    Build(root);
    prototypes_.emplace_back(&root);
    return root;
}

}  // namespace sb
