// The steering hint: a finger picture that fades in over 1 s and swings to anchored x 300 and back
// (1.2 s each way, in-out-sine), endlessly, showing the player to drag sideways. It sits on an image
// of the menu's canvas.
#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace sb {

class FingerTutor final : public Component {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kSwingX = 300.0f;
    static constexpr float kSwingSeconds = 1.2f;

    std::string_view TypeName() const override { return "FingerTutor"; }

protected:
    void Start() override;
};

}  // namespace sb
