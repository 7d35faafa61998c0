// The scene's input event system: while one is enabled on an active object, pointer input reaches the
// UI (presses, clicks, drags, text entry); with none, or with it switched off, no UI input happens at
// all. Raw touches for gameplay (World::Input()) are unaffected. Only the settings live here; the
// routing itself is the UI system's pointer router.
#pragma once
#include "platform/core/Component.h"

namespace sb {

class UiInputSystem final : public Component {
public:
    // Distance in pixels the pointer must travel from its press before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    std::string_view TypeName() const override { return "UiInputSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float dragThreshold_ = 10.0f;
};

}  // namespace sb
