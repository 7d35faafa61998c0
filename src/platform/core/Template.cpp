#include "platform/core/Template.h"

#include "platform/core/World.h"

namespace sb {

Template::~Template() {
    if (GameObject* p = prototype_.Get()) p->GetWorld().Destroy(*p);
}

GameObject& Template::Prototype(World& world) const {
    GameObject* p = prototype_.Get();
    if (!p || prototypeWorld_ != &world) {
        GameObject& holder = world.PrototypeHolder();
        World::BuildScope scope(world);
        GameObject& root = world.CreateObject(name_, &holder.GetTransform());
        root.isPrototype_ = true;
        Build(root);
        prototype_ = Ref<GameObject>(&root);
        prototypeWorld_ = &world;
        p = &root;
    }
    return *p;
}

}  // namespace sb
