// Base of the cheat panel's widgets: a UI component made from a template that takes its record once
// created. The record is shared with the content, so a widget keeps it however long the panel outlives
// the content.
#pragma once
#include "cheats/IWidgetData.h"
#include "platform/core/Component.h"

namespace sb {

class Widget : public Component {
public:
    // `data` is a record of the widget's own kind (the container only hands such records out).
    virtual void Initialize(WidgetDataPtr data) = 0;
};

}  // namespace sb
