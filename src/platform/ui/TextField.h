// A single-line text field: its text, a content type that decides which characters it accepts (digits
// only, a decimal number, an e-mail address, a masked password...), an optional length limit, and
// editing: a tap gives it the keyboard focus, typed text goes in at the caret, Backspace / Delete /
// arrows / Home / End edit, Enter submits, Escape restores the text it had when editing began, and a
// press anywhere else ends editing. Text set from code is filtered by the same rules.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"

namespace sb {

class Graphic;
class Label;
struct KeyboardEvent;

enum class TextContentType {
    Standard,       // any printable text
    IntegerNumber,  // digits, with a leading minus sign
    DecimalNumber,  // digits, one '.', a leading minus sign
    Alphanumeric,   // ASCII letters and digits
    Name,           // letters, single spaces, apostrophes and hyphens
    EmailAddress,   // the characters of an address, one '@'
    Password,       // any printable text, shown masked
    Pin,            // digits, shown masked
};

class TextField final : public UiControl, public PointerClickHandler {
public:
    const std::string& Text() const { return text_; }
    // Filters `text` by the content type and limit; raises OnValueChanged when the result differs.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    TextContentType ContentType() const { return contentType_; }
    // Changes what future input accepts; the current text is kept as it is.
    void SetContentType(TextContentType type) { contentType_ = type; }
    // Maximum number of characters (code points); 0 means no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }

    // The label that shows the text, and a graphic shown only while the text is empty.
    void SetTextLabel(Label* label);
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return focused_; }
    // Takes the keyboard focus (when interactable).
    void Focus();
    // Byte offset of the caret in the text.
    size_t Caret() const { return caret_; }

    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }
    Event<const std::string&>& OnSubmit() { return onSubmit_; }

    // Whether `c` may be inserted at byte offset `at` of `text` for this content type.
    static bool Accepts(TextContentType type, std::string_view text, size_t at, char32_t c);

    // Called by the UI system.
    void FocusGained();
    void FocusLost();
    void HandleKeyboard(const KeyboardEvent& e);

    void OnPointerClick(const PointerEvent& e) override;
    std::string_view TypeName() const override { return "TextField"; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filter(std::string_view text) const;
    void Insert(std::string_view utf8);
    void Changed();
    void ShowText();

    std::string text_;
    std::string original_;
    TextContentType contentType_ = TextContentType::Standard;
    int characterLimit_ = 0;
    size_t caret_ = 0;
    bool focused_ = false;
    Ref<Label> label_;
    Ref<Graphic> placeholder_;
    std::string shown_;
    Event<const std::string&> onValueChanged_, onEndEdit_, onSubmit_;
};

}  // namespace sb
