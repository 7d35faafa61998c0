/*
 * Maps a widget record to the template that draws it by testing its class against the six known
 * kinds in turn.
 */
#include "cheats/WidgetsContainer.h"

#include <string>

#include "cheats/CheatMenuButton.h"
#include "cheats/CheatMenuColorPicker.h"
#include "cheats/CheatMenuDropdown.h"
#include "cheats/CheatMenuInputField.h"
#include "cheats/CheatMenuSeparator.h"
#include "cheats/CheatMenuSlider.h"
#include "platform/core/Log.h"

namespace sb {

// The first matching cast wins. A null record fails each dynamic_cast without error and so reaches
// the warning like an unknown class.
TemplatePtr WidgetsContainer::GetWidget(const IWidgetData* data) const {
    if (dynamic_cast<const CheatMenuButton::Data*>(data)) return cheatMenuButton;
    if (dynamic_cast<const CheatMenuInputField::Data*>(data)) return cheatMenuInputField;
    if (dynamic_cast<const CheatMenuSeparator::Data*>(data)) return separator;
    if (dynamic_cast<const CheatMenuSlider::Data*>(data)) return cheatMenuSlider;
    if (dynamic_cast<const CheatMenuDropdown::Data*>(data)) return cheatMenuDropdown;
    if (dynamic_cast<const CheatMenuColorPicker::Data*>(data)) return cheatMenuColorPicker;
    // RecordName is called only on a non-null record; a null one is logged as "null".
    Log::Warning("[Module.CheatMenu] No implementation for data=" +
                 std::string(data ? data->RecordName() : std::string_view("null")));
    return nullptr;
}

}  // namespace sb
