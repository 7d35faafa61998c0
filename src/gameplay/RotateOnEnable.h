// Turns its object slowly about its local z axis from the first frame on: a full turn backwards every
// 10 s, linear, endlessly (decorations).
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class RotateOnEnable final : public Component {
public:
    static constexpr float kTurnSeconds = 10.0f;

    std::string_view TypeName() const override { return "RotateOnEnable"; }

protected:
    void Start() override;
};

}  // namespace sb
