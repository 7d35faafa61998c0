// A cheat panel slider: a header, the slider between the record's limits with the limits and the value
// written beside it, and a toggle that snaps the slider to whole numbers. The value the record starts
// with is set without running the record's action; from the first frame on every change runs it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cheats/Widget.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace sb {

class CheatMenuSlider final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        Data(std::function<void(float)> callback, std::string textHeader, float minValue, float maxValue,
             float currentValue)
            : callback(std::move(callback)),
              textHeader(std::move(textHeader)),
              minValue(minValue),
              maxValue(maxValue),
              currentValue(currentValue) {}
        std::string_view RecordName() const override { return "CheatMenuSlider.Data"; }

        const std::function<void(float)> callback;  // may be empty
        const std::string textHeader;
        const float minValue;
        const float maxValue;
        const float currentValue;
    };

    // Set on the template.
    Ref<Label> headerText;
    Ref<Slider> slider;
    Ref<Toggle> toggle;
    Ref<Label> minValueText;
    Ref<Label> maxValueText;
    Ref<Label> currentValueText;

    void Initialize(WidgetDataPtr data) override;
    const Data* CurrentData() const { return currentData.get(); }

    std::string_view TypeName() const override { return "CheatMenuSlider"; }

protected:
    void Start() override;

private:
    void OnValueChanged(float value);
    void OnToggle(bool on);

    std::shared_ptr<const Data> currentData;
};

}  // namespace sb
