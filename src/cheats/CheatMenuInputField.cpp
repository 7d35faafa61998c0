/*
 * Hands the typed text to the record's action on apply; the record is looked up at each press, so
 * a later Initialize takes effect without new listeners.
 */
#include "cheats/CheatMenuInputField.h"

namespace sb {

void CheatMenuInputField::Awake() {
    if (Button* apply = applyButton.Get())
        apply->OnClick().Add(*this, [this] {
            if (!currentData || !currentData->callback) return;
            // Without a field the action still runs, with an empty text.
            const std::string text = inputField ? inputField->Text() : std::string();
            currentData->callback(text);
        });
}

void CheatMenuInputField::Initialize(WidgetDataPtr data) {
    currentData = std::dynamic_pointer_cast<const Data>(data);
    if (!currentData) return;
    if (headerText) headerText->SetText(currentData->text);
    if (inputField) inputField->SetContentType(currentData->contentType);
}

}  // namespace sb
