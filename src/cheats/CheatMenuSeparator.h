// A cheat panel section title.
#pragma once
#include <string>

#include "cheats/Widget.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace sb {

class CheatMenuSeparator final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        explicit Data(std::string text) : text(std::move(text)) {}
        std::string_view RecordName() const override { return "CheatMenuSeparator.Data"; }

        const std::string text;
    };

    Ref<Label> text;  // set on the template

    // The cast gives null for a null record or one of another type, and the label then keeps its
    // text. Here `text` is the widget's label and `d->text` the record's string.
    void Initialize(WidgetDataPtr data) override {
        if (auto d = std::dynamic_pointer_cast<const Data>(data); d && text) text->SetText(d->text);
    }

    std::string_view TypeName() const override { return "CheatMenuSeparator"; }
};

}  // namespace sb
