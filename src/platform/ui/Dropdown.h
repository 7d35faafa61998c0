// A drop-down: a list of text options and the index of the chosen one, shown in its caption label. A tap
// opens the list over everything else (its own canvas on top, with a full-screen catcher behind it that
// closes the list); a tap on an option chooses it and closes the list. Setting the index clamps it into
// the options and raises OnValueChanged only when it changes. The list shows every option; options that
// would not fit on the canvas get shorter rows.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiControl.h"

namespace sb {

class GameObject;
class Label;

struct DropdownOption {
    std::string text;
    SpritePtr image;
};

struct DropdownStyle {
    float rowHeight = 110;
    float fontSize = 42;
    Color listColor{0.14f, 0.15f, 0.20f, 0.98f};
    Color rowColor{0.22f, 0.24f, 0.31f, 1};
    Color chosenRowColor{0.30f, 0.52f, 0.95f, 1};
    Color textColor{1, 1, 1, 1};
    int sortingOrder = 30000;  // of the open list; its catcher sits one below
};

class Dropdown final : public UiControl, public PointerClickHandler {
public:
    const std::vector<DropdownOption>& Options() const { return options_; }
    void ClearOptions();
    void AddOption(std::string text, SpritePtr image = nullptr);
    void AddOptions(const std::vector<std::string>& texts);

    // The chosen index (0 with no options).
    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    Event<int>& OnValueChanged() { return onValueChanged_; }

    void SetCaption(Label* caption);
    void SetStyle(const DropdownStyle& style) { style_ = style; }
    const DropdownStyle& Style() const { return style_; }

    bool IsExpanded() const;
    void Show();
    void Hide();

    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "Dropdown"; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Clamped(int index) const;
    void RefreshCaption();

    std::vector<DropdownOption> options_;
    int value_ = 0;
    Ref<Label> caption_;
    DropdownStyle style_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    Event<int> onValueChanged_;
};

// One row of an open drop-down list: a tap chooses its option.
class DropdownRow final : public Component, public PointerClickHandler {
public:
    void Bind(Dropdown& owner, int index);
    int Index() const { return index_; }
    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "DropdownRow"; }

private:
    Ref<Dropdown> owner_;
    int index_ = 0;
};

}  // namespace sb
