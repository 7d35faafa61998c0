#include "cheats/CheatMenuButton.h"

namespace sb {

// The listener belongs to the widget: it goes when the widget is destroyed.
void CheatMenuButton::Awake() {
    if (Button* b = button.Get())
        b->OnClick().Add(*this, [this] {
            if (currentData && currentData->callback) currentData->callback();
        });
}

void CheatMenuButton::Initialize(WidgetDataPtr data) {
    currentData = std::dynamic_pointer_cast<const Data>(data);
    if (currentData && text) text->SetText(currentData->text);
}

}  // namespace sb
