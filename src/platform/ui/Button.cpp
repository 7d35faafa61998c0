/*
 * Sends taps and presses from code through one interactable check before raising the event.
 */
#include "platform/ui/Button.h"

namespace sb {

void Button::Press() {
    if (IsInteractable()) onClick_.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace sb
