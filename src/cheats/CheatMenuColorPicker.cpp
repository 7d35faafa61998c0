/*
 * Routes both buttons of a colour picker row to Report, which reads the picker's colour at the
 * moment of the press.
 */
#include "cheats/CheatMenuColorPicker.h"

namespace sb {

// The listeners belong to the widget: they go when it is destroyed.
void CheatMenuColorPicker::Awake() {
    if (Button* apply = applyButton.Get()) apply->OnClick().Add(*this, [this] { Report(); });
    if (Button* reset = resetButton.Get())
        reset->OnClick().Add(*this, [this] {
            if (colorPicker && currentData) colorPicker->SetCurrentColor(currentData->defaultColor);
            Report();
        });
}

void CheatMenuColorPicker::Report() {
    if (currentData && currentData->callback && colorPicker)
        currentData->callback(colorPicker->CurrentColor());
}

void CheatMenuColorPicker::Initialize(WidgetDataPtr data) {
    // Null for a null record or one of another type; the label then keeps its text and Report does
    // nothing.
    currentData = std::dynamic_pointer_cast<const Data>(data);
    if (currentData && text) text->SetText(currentData->text);
}

}  // namespace sb
