/*
 * Builds each tween from a getter, a setter and an end value, and hands them to the engine of the
 * component's world. The component is passed along as the tween's target, which ties the tween to
 * its lifetime. The returned reference lets the caller go on configuring the tween.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace sb::tweens {
namespace {

TweenEngine& EngineOf(Component& c) {
    return TweenEngine::Install(c.GetWorld());
}

}  // namespace

Tween& AnchoredPositionTo(UiRect& r, Vector2 end, float duration) {
    // The lambdas outlive this call, so they copy the pointer; capturing p by reference would
    // dangle after the return. The raw pointer is valid only as long as the tween ends with its
    // target r.
    UiRect* p = &r;
    return EngineOf(r).To(
        r, [p] { return p->AnchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); }, end,
        duration);
}

Tween& AnchoredXTo(UiRect& r, float x, float duration) {
    UiRect* p = &r;
    // Only x is read and passed on, so no old y value is written back from here.
    return EngineOf(r).To(
        r, [p] { return p->AnchoredPosition().x; }, [p](float v) { p->SetAnchoredX(v); }, x, duration);
}

Tween& AnchoredYTo(UiRect& r, float y, float duration) {
    UiRect* p = &r;
    return EngineOf(r).To(
        r, [p] { return p->AnchoredPosition().y; }, [p](float v) { p->SetAnchoredY(v); }, y, duration);
}

Tween& SizeTo(UiRect& r, Vector2 end, float duration) {
    UiRect* p = &r;
    return EngineOf(r).To(
        r, [p] { return p->Size(); }, [p](Vector2 v) { p->SetSize(v); }, end, duration);
}

Tween& AlphaTo(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return EngineOf(g).To(
        g, [p] { return p->Alpha(); }, [p](float a) { p->SetAlpha(a); }, alpha, duration);
}

Tween& ColorTo(Graphic& g, Color end, float duration) {
    Graphic* p = &g;
    return EngineOf(g).To(
        g, [p] { return p->GetColor(); }, [p](Color c) { p->SetColor(c); }, end, duration);
}

Tween& FillTo(Image& image, float amount, float duration) {
    Image* p = &image;
    return EngineOf(image).To(
        image, [p] { return p->FillAmount(); }, [p](float f) { p->SetFillAmount(f); }, amount, duration);
}

// Overload for groups: UiGroup is handled apart from Graphic, with its own Alpha and SetAlpha as
// the tweened value.
Tween& AlphaTo(UiGroup& group, float alpha, float duration) {
    UiGroup* p = &group;
    return EngineOf(group).To(
        group, [p] { return p->Alpha(); }, [p](float a) { p->SetAlpha(a); }, alpha, duration);
}

}  // namespace sb::tweens
