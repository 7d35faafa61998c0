/*
 * Turns the safe area reported in screen pixels into anchor fractions from 0 to 1 and sets them on
 * the target rectangle. Unusable input logs a warning and leaves the anchors as they were.
 */
#include "ui/framework/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

namespace sb {

void SafeArea::SetTarget(UiRect* rect) {
    _safeArea = Ref<UiRect>(rect);
}

void SafeArea::Apply() {
    // The fallback is remembered, so later calls fit the same rectangle until SetTarget changes
    // it.
    if (!_safeArea) _safeArea = Ref<UiRect>(UiRect::Of(Owner()));
    const InputState& input = GetWorld().Input();
    const float w = static_cast<float>(input.screenWidth);
    const float h = static_cast<float>(input.screenHeight);
    const Rect& safe = input.safeArea;
    if (!(w > 0) || !(h > 0)) {
        Log::Warning("[Module.Ui] SafeArea: the screen has no size; the safe area was not applied");
        return;
    }
    if (!std::isfinite(safe.x) || !std::isfinite(safe.y) || !std::isfinite(safe.width) ||
        !std::isfinite(safe.height)) {
        Log::Warning(
            "[Module.Ui] SafeArea: the device reported no usable safe area; the safe area was not applied");
        return;
    }
    // A safe area reaching past the screen (a device reporting odd values) is kept on it.
    const Vector2 min{Clamp01(safe.x / w), Clamp01(safe.y / h)};
    // On a 1000 by 2000 screen, a safe area with y 100 and height 1800 gives anchors 0.05 and
    // 0.95.
    const Vector2 max{Clamp01((safe.x + safe.width) / w), Clamp01((safe.y + safe.height) / h)};
    // A negative width or height would put max below min; raising it to min gives an empty span
    // instead of an inverted one.
    _safeArea->SetAnchors(min, {std::max(min.x, max.x), std::max(min.y, max.y)});
}

}  // namespace sb
