// What a contact callback receives: the other object and collider of a touching pair, and where.
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class GameObject;
class Component;

struct Contact {
    Ref<GameObject> other;
    Ref<Component> otherCollider;
    Vector3 point;
    Vector3 normal;  // from the other object toward this one
    bool isTrigger = false;
};

}  // namespace sb
