/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Every change of value or range goes through Set, which sanitises, stores, redraws and then
 * raises the event if asked. Pointer input takes the same path: a screen position becomes a
 * fraction of the slider's length, then a value.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace sb {

float Slider::Sanitize(float v) const {
    if (std::isnan(v)) return value_;  // an impossible value leaves the slider where it is
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Clamp(v, lo, hi);
    if (wholeNumbers_) {
        v = std::round(v);
        // Rounding may leave a fractional range; stay inside it.
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);
        // Reached when the range holds no whole number: in 0.2..0.8, 0.2 rounds to 0, is raised to
        // 1, lowered to 0 and ends at 0.2. Staying in range wins over being whole.
        if (v < lo || v > hi) v = lo;
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    const float nv = Sanitize(v);
    const bool changed = nv != value_;
    value_ = nv;
    // Redrawn even when the value is unchanged, because a new range moves it: 1 in 0..1 sits at
    // the end, in 0..2 at the middle. The event comes last, so listeners read the new state.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Raise(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

// The value is refitted at once, so the order of calls matters. From the default 0..1 with value
// 0, setting the minimum to 10 and then the maximum to 20 raises the event for 1 and for 10; the
// other order raises it only for 10.
void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (min_ == max_) return 0;
    // Also works for a range given in reverse: 7.5 between 10 and 0 is -2.5 / -10 = 0.25.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    // In whole-number mode the fraction may not read back as set: 0.37 of 0..10 is 3.7, stored as
    // 4, so NormalizedValue returns 0.4.
    SetValue(Lerp(min_, max_, Clamp01(t)));
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(UiRect* fill) {
    fill_ = Ref<UiRect>(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(UiRect* handle) {
    handle_ = Ref<UiRect>(handle);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical =
        direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reverse =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    // Replaces only the coordinate along the slider, on a copy, so the anchors across it keep
    // their values.
    auto axis = [&](Vector2 v, float x) {
        (vertical ? v.y : v.x) = x;
        return v;
    };
    if (UiRect* f = fill_.Get()) {
        Vector2 mn = f->AnchorMin(), mx = f->AnchorMax();
        // The fill grows from the starting side: at 0.25 it covers 0..0.25, or 0.75..1 when
        // reversed.
        mn = axis(mn, reverse ? 1 - t : 0);
        mx = axis(mx, reverse ? 1 : t);
        f->SetAnchors(mn, mx);
    }
    if (UiRect* h = handle_.Get()) {
        const float p = reverse ? 1 - t : t;
        h->SetAnchors(axis(h->AnchorMin(), p), axis(h->AnchorMax(), p));
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    const UiRect* r = Owner().Find<UiRect>();
    Vector2 local;
    if (!r || !r->ScreenPointToLocal(screen, local)) return;
    const Rect rect = r->LocalRect();
    const bool vertical =
        direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reverse =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const float length = vertical ? rect.height : rect.width;
    if (length <= 0) return;
    float t = vertical ? (local.y - rect.y) / length : (local.x - rect.x) / length;
    t = Clamp01(t);
    // Undoes the mirroring of UpdateVisuals so the handle lands under the pointer: a press at 0.75
    // on a RightToLeft slider gives 0.25, which is drawn at 0.75.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    UiControl::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// Interactability is tested on each event, so a slider disabled during a drag stops following the
// pointer.
void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace sb
