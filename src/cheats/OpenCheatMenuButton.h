// The cheat panel's open button can be dragged anywhere on the screen: while dragged it follows the
// pointer (the pointer's movement in pixels divided by the canvas scale factor, so at any resolution),
// and it is not interactable from the drag's start to its end, so a drag never counts as a tap.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"

namespace sb {

class OpenCheatMenuButton final : public Component, public DragHandler {
public:
    // Set on the template.
    Ref<Canvas> canvas;
    Ref<Button> button;

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    std::string_view TypeName() const override { return "OpenCheatMenuButton"; }

protected:
    void Awake() override;

private:
    Ref<UiRect> rectTransform;  // its own, taken at creation
};

}  // namespace sb
