// A cheat panel text entry: a header, a text field of the record's content type and an apply button
// that hands the field's text to the record's action.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cheats/Widget.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace sb {

class CheatMenuInputField final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        Data(std::function<void(const std::string&)> callback, std::string text,
             TextContentType contentType = TextContentType::Standard)
            : callback(std::move(callback)), text(std::move(text)), contentType(contentType) {}
        std::string_view RecordName() const override { return "CheatMenuInputField.Data"; }

        const std::function<void(const std::string&)> callback;  // may be empty
        const std::string text;                                  // the header
        const TextContentType contentType;
    };

    // Set on the template.
    Ref<TextField> inputField;
    Ref<Button> applyButton;
    Ref<Label> headerText;

    void Initialize(WidgetDataPtr data) override;
    const Data* CurrentData() const { return currentData.get(); }

    std::string_view TypeName() const override { return "CheatMenuInputField"; }

protected:
    void Awake() override;

private:
    std::shared_ptr<const Data> currentData;
};

}  // namespace sb
