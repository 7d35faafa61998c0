// The records a cheat content describes its widgets with: one immutable record per widget, in display
// order. The panel picks a widget template by the record's class; RecordName names the record in the
// panel's warnings.
#pragma once
#include <memory>
#include <string_view>

namespace sb {

class IWidgetData {
public:
    virtual ~IWidgetData() = default;
    virtual std::string_view RecordName() const = 0;
};

using WidgetDataPtr = std::shared_ptr<const IWidgetData>;

}  // namespace sb
