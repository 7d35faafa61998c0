// A cheat panel button: a labelled button that runs its record's action when tapped.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cheats/Widget.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace sb {

class CheatMenuButton final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        Data(std::function<void()> callback, std::string text)
            : callback(std::move(callback)), text(std::move(text)) {}
        std::string_view RecordName() const override { return "CheatMenuButton.Data"; }

        const std::function<void()> callback;  // may be empty
        const std::string text;
    };

    // Set on the template.
    Ref<Button> button;
    Ref<Label> text;

    void Initialize(WidgetDataPtr data) override;
    const Data* CurrentData() const { return currentData.get(); }

    std::string_view TypeName() const override { return "CheatMenuButton"; }

protected:
    void Awake() override;

private:
    std::shared_ptr<const Data> currentData;
};

}  // namespace sb
