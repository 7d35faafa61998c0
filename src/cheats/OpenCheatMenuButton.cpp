/*
 * Applies each pointer movement to the button's own rect, which Awake has to fetch before a drag
 * can move anything.
 */
#include "cheats/OpenCheatMenuButton.h"

#include "platform/core/GameObject.h"

namespace sb {

void OpenCheatMenuButton::Awake() {
    rectTransform = Ref<UiRect>(&UiRect::Of(Owner()));
}

void OpenCheatMenuButton::OnBeginDrag(const PointerEvent&) {
    if (button) button->SetInteractable(false);
}

void OpenCheatMenuButton::OnDrag(const PointerEvent& e) {
    if (!rectTransform) return;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The negated test also rejects NaN, so the division below cannot spoil the position.
    if (!(scale > 0)) return;
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + e.delta / scale);
}

void OpenCheatMenuButton::OnEndDrag(const PointerEvent&) {
    if (button) button->SetInteractable(true);
}

}  // namespace sb
