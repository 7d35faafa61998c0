/*
 * A change stores the flag and tints the check graphic before listeners run, and a tap takes the
 * same SetIsOn path, so both raise the event alike.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace sb {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged_.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
    check_ = Ref<Graphic>(g);
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = check_.Get()) g->SetTint(isOn_ ? Color::White() : Color::Clear());
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace sb
