/*
 * Folds the enabled groups from an object up to the root into one set of values.
 */
#include "platform/ui/UiGroup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace sb {

void UiGroup::SetAlpha(float alpha) {
    if (std::isnan(alpha)) return;
    alpha_ = Clamp01(alpha);
}

UiGroup::Effective UiGroup::Combined(const GameObject& object) {
    Effective e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const UiGroup* g = t->Owner().Find<UiGroup>();
        if (!g || !g->Enabled()) continue;
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
        // Checked after folding, so this group's own settings still count: 0.5 under 0.2 gives
        // 0.5, not 0.1.
        if (g->ignoreParentGroups_) break;
    }
    return e;
}

}  // namespace sb
