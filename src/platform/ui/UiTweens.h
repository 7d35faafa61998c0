// Tween shortcuts for the UI: a rectangle's anchored position (whole, x or y) and size, a graphic's
// alpha and colour (images, labels), an image's fill fraction and a group's alpha. Each tween's target
// is the component it changes, so TweenEngine::KillTweensOf(thatComponent) stops it, and a tween whose
// component is destroyed ends silently. They use the world's tween engine (installed on first use) and
// chain like every tween: AnchoredXTo(rect, 300, 1).SetEase(Ease::InOutSine).SetLoops(kEndlessLoops,
// LoopType::Yoyo); AlphaTo(image, 0, 1).From() fades an image in from transparent.
#pragma once
#include "platform/core/Math.h"
#include "platform/tween/TweenEngine.h"

namespace sb {
class Graphic;
class Image;
class UiGroup;
class UiRect;
}  // namespace sb

namespace sb::tweens {

Tween& AnchoredPositionTo(UiRect& r, Vector2 end, float duration);
Tween& AnchoredXTo(UiRect& r, float x, float duration);
Tween& AnchoredYTo(UiRect& r, float y, float duration);
Tween& SizeTo(UiRect& r, Vector2 end, float duration);

Tween& AlphaTo(Graphic& g, float alpha, float duration);
Tween& ColorTo(Graphic& g, Color end, float duration);
Tween& FillTo(Image& image, float amount, float duration);

Tween& AlphaTo(UiGroup& group, float alpha, float duration);

}  // namespace sb::tweens
