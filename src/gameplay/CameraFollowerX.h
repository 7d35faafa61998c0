// Eases the camera sideways toward its target (the ball) after every frame's updates: the x closes
// frame time x _lerpRate of the gap each frame; the camera's height and distance never change.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sb {

class CameraFollowerX final : public Component {
public:
    Ref<Transform> _target;  // configured on the scene
    float _lerpRate = 4;     // configured on the scene

    std::string_view TypeName() const override { return "CameraFollowerX"; }

protected:
    void Start() override { _targetVector = GetTransform().Position(); }
    void LateUpdate() override;

private:
    Vector3 _targetVector;
};

}  // namespace sb
