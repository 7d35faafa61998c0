// A cheat panel drop-down: a header and a list of options, the text forms of the record's items; the
// chosen option's index goes to the record's action from the first frame on.
#pragma once
#include <charconv>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cheats/Widget.h"
#include "platform/core/Ref.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"

namespace sb {

// The text form of a drop-down item: text as it is, numbers as their shortest decimal form.
inline std::string ItemText(std::string_view text) {
    return std::string(text);
}
template <class T>
requires std::integral<T> || std::floating_point<T> std::string ItemText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

class CheatMenuDropdown final : public Widget {
public:
    class Data final : public IWidgetData {
    public:
        // `items`: any sequence of texts or numbers; copied as their text forms.
        template <class Items>
        Data(std::function<void(int)> callback, std::string textHeader, const Items& items)
            : callback(std::move(callback)), textHeader(std::move(textHeader)), listData(TextsOf(items)) {}
        std::string_view RecordName() const override { return "CheatMenuDropdown.Data"; }

        const std::function<void(int)> callback;  // may be empty
        const std::string textHeader;
        const std::vector<std::string> listData;

    private:
        template <class Items>
        static std::vector<std::string> TextsOf(const Items& items) {
            std::vector<std::string> texts;
            for (const auto& item : items)
                texts.push_back(ItemText(item));
            return texts;
        }
    };

    // Set on the template.
    Ref<Label> headerText;
    Ref<Dropdown> dropdown;

    void Initialize(WidgetDataPtr data) override;
    const Data* CurrentData() const { return currentData.get(); }
    const std::vector<std::string>& ListNameOptions() const { return listNameOptions; }

    std::string_view TypeName() const override { return "CheatMenuDropdown"; }

protected:
    void Start() override;

private:
    void OnValueChanged(int index);

    std::shared_ptr<const Data> currentData;
    std::vector<std::string> listNameOptions;
};

}  // namespace sb
