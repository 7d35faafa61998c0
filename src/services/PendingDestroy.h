// Whether an object is on its way out this frame: destroying an object marks only that object and
// takes its whole subtree at the end of the frame, so a child is leaving when any ancestor is.
#pragma once

#include "platform/core/GameObject.h"

namespace sb {

inline bool IsBeingDestroyed(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->Owner().IsDestroyPending()) return true;
    return false;
}

}  // namespace sb
