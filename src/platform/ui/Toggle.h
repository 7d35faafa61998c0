// A toggle: a tap flips it while it is interactable and raises OnValueChanged with the new state; its
// check graphic is shown exactly while it is on. Setting the state raises the event only on a change.
#pragma once
#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"

namespace sb {

class Toggle final : public UiControl, public PointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    // The check mark (hidden through its tint while off).
    void SetCheckGraphic(Graphic* g);
    Graphic* CheckGraphic() const { return check_.Get(); }

    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "Toggle"; }

private:
    void ShowCheck();
    bool isOn_ = false;
    Ref<Graphic> check_;
    Event<bool> onValueChanged_;
};

}  // namespace sb
