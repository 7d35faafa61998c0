/*
 * Puts button wiring around the base view's transitions, and carries the stored depth and sorting
 * order over to the transform and canvas, which change only when ApplySortableSettings runs.
 */
#include "ui/framework/AnimatedScreen.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sb {

void AnimatedScreen::Show() {
    AnimatedView::Show();
    InitializeButtons();
}

void AnimatedScreen::Hide() {
    // Must come first, as the base Hide can finish the whole hide before returning.
    DeinitializeButtons();
    AnimatedView::Hide();
}

void AnimatedScreen::ApplySortableSettings() {
    Transform& t = GetTransform();
    const Vector3 p = t.Position();
    t.SetPosition({p.x, p.y, positionZ_});
    if (Canvas* canvas = MainCanvas()) canvas->SetSortingOrder(sortingOrder_);
}

UiRect& AnimatedScreen::Rect() {
    if (UiRect* r = rect_.Get()) return *r;
    UiRect& r = UiRect::Of(Owner());
    rect_ = Ref<UiRect>(r);
    return r;
}

}  // namespace sb
