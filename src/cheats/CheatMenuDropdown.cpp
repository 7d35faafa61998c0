#include "cheats/CheatMenuDropdown.h"

namespace sb {

void CheatMenuDropdown::Initialize(WidgetDataPtr data) {
    currentData = std::dynamic_pointer_cast<const Data>(data);
    if (!currentData) return;
    if (headerText) headerText->SetText(currentData->textHeader);
    listNameOptions.insert(listNameOptions.end(), currentData->listData.begin(), currentData->listData.end());
    if (dropdown) {
        dropdown->ClearOptions();
        dropdown->AddOptions(listNameOptions);
    }
}

// The listener belongs to the widget: it goes when the widget is destroyed.
void CheatMenuDropdown::Start() {
    if (dropdown) dropdown->OnValueChanged().Add(*this, &CheatMenuDropdown::OnValueChanged);
}

void CheatMenuDropdown::OnValueChanged(int index) {
    if (currentData && currentData->callback) currentData->callback(index);
}

}  // namespace sb
