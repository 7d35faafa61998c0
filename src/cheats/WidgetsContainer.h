// The cheat panel's six widget templates, and the choice of template for a record by its class.
#pragma once
#include "cheats/IWidgetData.h"
#include "platform/core/Template.h"

namespace sb {

class WidgetsContainer {
public:
    TemplatePtr cheatMenuButton;
    TemplatePtr cheatMenuInputField;
    TemplatePtr separator;
    TemplatePtr cheatMenuSlider;
    TemplatePtr cheatMenuDropdown;
    TemplatePtr cheatMenuColorPicker;

    // The template for `data`'s class; for any other record, or none, the warning
    // "[Module.CheatMenu] No implementation for data=<record>" and nullptr.
    TemplatePtr GetWidget(const IWidgetData* data) const;
};

}  // namespace sb
