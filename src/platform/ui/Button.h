// A button: a tap that begins and ends on it (and is not taken over by a drag) raises OnClick while the
// button is interactable. Listeners are added and removed through the event (tokens or object + method).
#pragma once
#include <functional>

#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"

namespace sb {

class Button final : public UiControl, public PointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    ListenerToken AddClickListener(std::function<void()> fn) { return onClick_.Add(std::move(fn)); }
    bool RemoveClickListener(ListenerToken token) { return onClick_.Remove(token); }
    // Raises OnClick as a tap would (nothing when not interactable).
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "Button"; }

private:
    Event<> onClick_;
};

}  // namespace sb
