// A slider: a value between a minimum and a maximum (whole numbers only when asked), shown by a fill
// rectangle and a handle, set by pressing or dragging along the slider while it is interactable.
// Every value is clamped into the range and rounded in whole-number mode; OnValueChanged is raised only
// when the stored value actually changes. A minimum above the maximum is treated as the same range
// given the other way round (the direction is kept: the value runs from the minimum's end).
#pragma once
#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"

namespace sb {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public UiControl, public DragHandler {
public:
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    // Switching it on rounds the current value at once (raising OnValueChanged if that changes it).
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // Position of the value in the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    Event<float>& OnValueChanged() { return onValueChanged_; }

    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    // The rectangle stretched from the start to the value, and the handle placed at the value.
    void SetFillRect(UiRect* fill);
    void SetHandleRect(UiRect* handle);

    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}
    std::string_view TypeName() const override { return "Slider"; }

private:
    float Sanitize(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<UiRect> fill_, handle_;
    Event<float> onValueChanged_;
};

}  // namespace sb
