/*
 * Supplies what graphics share: the final vertex colour, a cached lookup of the object's
 * rectangle, and a hit test against it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace sb {

Color Graphic::EffectiveColor(float groupAlpha) const {
    Color c = color_ * tint_;
    c.a *= groupAlpha;
    return c;
}

UiRect* Graphic::GetRect() const {
    // The search runs again whenever the cached reference yields nothing.
    if (UiRect* r = rect_.Get()) return r;
    UiRect* r = Owner().Find<UiRect>();
    rect_ = Ref<UiRect>(r);
    return r;
}

bool Graphic::HitTestLocal(Vector2 local) const {
    const UiRect* r = GetRect();
    return r && r->LocalRect().Contains(local);
}

void Graphic::Awake() {
    UiRect::Of(Owner());
}

}  // namespace sb
