// Keeps an object where its target is, after every frame's updates (effects and lights that go with
// the ball without being its children).
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sb {

class Follow final : public Component {
public:
    Ref<Transform> _target;  // configured on the scene

    std::string_view TypeName() const override { return "Follow"; }

protected:
    void LateUpdate() override {
        if (const Transform* target = _target.Get()) GetTransform().SetPosition(target->Position());
    }
};

}  // namespace sb
