// Base of the controls a finger works (buttons, toggles, sliders, drop-downs, text fields): whether the
// control is interactable (its own flag and every group above it), whether it is held down, and its
// look: a tint on its target graphic for the normal, pressed and disabled states.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sb {

class Graphic;

struct ControlColors {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class UiControl : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag, enabled and active, and every group above it interactable.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    // The graphic the state tint goes on (by default the first graphic on the control's object).
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ControlColors& Colors() const { return colors_; }
    void SetColors(const ControlColors& c);

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { UpdateLook(); }
    void UpdateLook();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
    bool targetChosen_ = false;
    ControlColors colors_;
};

}  // namespace sb
