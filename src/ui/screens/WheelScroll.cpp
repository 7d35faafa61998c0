/*
 * Turns the frame's wheel movement into a single step of a snapping row or, without such a row,
 * into added speed for a vertical list nobody is dragging.
 */
#include "ui/screens/WheelScroll.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"
#include "ui/screens/MagnetScrollRect.h"

namespace sb {

void WheelScroll::Update() {
    const InputState& in = GetWorld().Input();
    if (in.wheelDelta == Vector2{}) return;
    if (!UiRect::Of(Owner()).ContainsScreenPoint(in.pointerPosition)) return;
    if (auto* row = Owner().Find<MagnetScrollRect>()) {
        // The larger axis decides, with y negated: (0, -3) gives 3, which still moves one entry.
        const float notches =
            std::fabs(in.wheelDelta.x) > std::fabs(in.wheelDelta.y) ? in.wheelDelta.x : -in.wheelDelta.y;
        row->Scroll(notches > 0 ? 1 : -1);
        return;
    }
    if (auto* view = Owner().Find<ScrollView>(); view && view->Vertical() && !view->IsDragging())
        view->SetVelocity(view->Velocity() + Vector2{0, -in.wheelDelta.y * kSpeedPerNotch});
}

}  // namespace sb
