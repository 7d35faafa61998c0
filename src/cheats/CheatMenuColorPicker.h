// A cheat panel colour picker: a label, the picker, an apply button that hands the picked colour to the
// record's action, and a reset button that puts the record's default colour back and hands it on.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cheats/Widget.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"

namespace sb {

class CheatMenuColorPicker final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        Data(std::function<void(Color)> callback, std::string text, Color defaultColor)
            : callback(std::move(callback)), text(std::move(text)), defaultColor(defaultColor) {}
        std::string_view RecordName() const override { return "CheatMenuColorPicker.Data"; }

        const std::function<void(Color)> callback;  // may be empty
        const std::string text;
        const Color defaultColor;
    };

    // Set on the template.
    Ref<ColorPicker> colorPicker;
    Ref<Label> text;
    Ref<Button> resetButton;
    Ref<Button> applyButton;

    // Writes the label; the picker keeps the colour it has.
    void Initialize(WidgetDataPtr data) override;
    const Data* CurrentData() const { return currentData.get(); }

    std::string_view TypeName() const override { return "CheatMenuColorPicker"; }

protected:
    void Awake() override;

private:
    void Report();

    std::shared_ptr<const Data> currentData;
};

}  // namespace sb
