/*
 * State changes end in UpdateLook, which works out the tint afresh from the control's flags and
 * the groups above it. The base LateUpdate repeats this, so a group change shows without notifying
 * the control.
 */
#include "platform/ui/UiControl.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace sb {

void UiControl::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateLook();
}

bool UiControl::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && UiGroup::Combined(Owner()).interactable;
}

void UiControl::SetTargetGraphic(Graphic* g) {
    // Gives the old graphic a neutral tint, or it would keep the last state's colour.
    if (Graphic* old = target_.Get()) old->SetTint(Color::White());
    target_ = Ref<Graphic>(g);
    // Stops the automatic search, even if the chosen graphic is null or later goes away.
    targetChosen_ = true;
    UpdateLook();
}

void UiControl::SetColors(const ControlColors& c) {
    colors_ = c;
    UpdateLook();
}

void UiControl::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateLook();
}

void UiControl::OnPointerUp(const PointerEvent&) {
    // Cleared without an interactable check, so a control that became unusable while held is still
    // released.
    pressed_ = false;
    UpdateLook();
}

void UiControl::Awake() {
    UiRect::Of(Owner());
    if (!targetChosen_) target_ = Ref<Graphic>(Owner().Find<Graphic>());
    UpdateLook();
}

void UiControl::OnDisable() {
    pressed_ = false;
    UpdateLook();
}

void UiControl::UpdateLook() {
    Graphic* g = target_.Get();
    if (!g && !targetChosen_) {  // the graphic may have been added after the control
        g = Owner().Find<Graphic>();
        target_ = Ref<Graphic>(g);
    }
    if (!g) return;
    const bool usable = interactable_ && UiGroup::Combined(Owner()).interactable;
    g->SetTint(!usable ? colors_.disabled : (pressed_ ? colors_.pressed : colors_.normal));
}

}  // namespace sb
