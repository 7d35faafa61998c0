/*
 * Fills a slider row from its record and passes later moves to the record's action, keeping the
 * value label in step.
 */
#include "cheats/CheatMenuSlider.h"

#include <algorithm>

#include "platform/ui/NumberText.h"

namespace sb {

void CheatMenuSlider::Initialize(WidgetDataPtr data) {
    currentData = std::dynamic_pointer_cast<const Data>(data);
    if (!currentData) return;
    if (headerText) headerText->SetText(currentData->textHeader);
    if (!slider) return;
    slider->SetMinValue(currentData->minValue);
    slider->SetMaxValue(currentData->maxValue);
    // std::clamp needs its lower bound first, whatever the order in the record: limits 10 and 2
    // with value 12 give low 2, high 10 and a start value of 10.
    const float low = std::min(currentData->minValue, currentData->maxValue);
    const float high = std::max(currentData->minValue, currentData->maxValue);
    slider->SetValueWithoutNotify(std::clamp(currentData->currentValue, low, high));
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    // The toggle was cleared silently, so OnToggle does not run; the slider's mode is set here to
    // match it.
    slider->SetWholeNumbers(false);
    if (minValueText) minValueText->SetText(NumberText::Fixed(slider->MinValue(), 1));
    if (maxValueText) maxValueText->SetText(NumberText::Fixed(slider->MaxValue(), 1));
    // Written by hand because the silent set above does not reach OnValueChanged.
    if (currentValueText) currentValueText->SetText(NumberText::Fixed(slider->Value(), 2));
}

// The listeners belong to the widget: they go when it is destroyed.
void CheatMenuSlider::Start() {
    if (slider) slider->OnValueChanged().Add(*this, &CheatMenuSlider::OnValueChanged);
    if (toggle) toggle->OnValueChanged().Add(*this, &CheatMenuSlider::OnToggle);
}

void CheatMenuSlider::OnValueChanged(float value) {
    if (currentValueText) currentValueText->SetText(NumberText::Fixed(value, 2));
    if (currentData && currentData->callback) currentData->callback(value);
}

void CheatMenuSlider::OnToggle(bool on) {
    if (slider) slider->SetWholeNumbers(on);
}

}  // namespace sb
