/*
 * Every way of changing the text, from code or from the keyboard, passes new characters one code
 * point at a time through Accepts, which judges them against the text built so far. The caret is a
 * byte offset into UTF-8, so edits move it by whole encoded characters. SetText and HandleKeyboard
 * report a real change through Changed, which redraws and then raises the event. Focus is
 * requested from the UI system, which calls FocusGained and FocusLost back; original_ holds the
 * text to restore between those two calls.
 */
#include "platform/ui/TextField.h"

#include "platform/core/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiKeyboard.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

namespace sb {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters for names: ASCII letters and everything above Latin-1's symbols that is not a space.
bool IsNameLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0x3000);
}

}  // namespace

// The text is examined as bytes although c is a code point. This works because the characters
// looked for are ASCII, and no byte of a multi-byte UTF-8 sequence is ASCII. The offset must not
// exceed text.size().
bool TextField::Accepts(TextContentType type, std::string_view text, size_t at, char32_t c) {
    if (c < 0x20 || c == 0x7F || c == kReplacementChar) return false;  // control characters, broken bytes
    switch (type) {
        case TextContentType::Standard:
        case TextContentType::Password:
            return true;
        case TextContentType::Pin:
            return IsDigit(c);
        case TextContentType::IntegerNumber:
            // A digit may not go in front of the minus sign: 3 at offset 0 of "-5" would give
            // "3-5".
            if (IsDigit(c)) return !(at == 0 && !text.empty() && text[0] == '-');
            return c == U'-' && at == 0 && (text.empty() || text[0] != '-');
        case TextContentType::DecimalNumber:
            if (IsDigit(c)) return !(at == 0 && !text.empty() && text[0] == '-');
            if (c == U'-') return at == 0 && (text.empty() || text[0] != '-');
            if (c == U'.')
                return text.find('.') == std::string_view::npos &&
                       !(at == 0 && !text.empty() && text[0] == '-');
            return false;
        case TextContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case TextContentType::Name: {
            if (IsNameLetter(c)) return true;
            // A separator needs something before it that is not itself a separator. At the end of
            // the text it passes, so "Ann " can grow into "Ann Lee", while a second space after it
            // is refused.
            if (c == U' ' || c == U'\'' || c == U'-') {
                if (at == 0) return false;
                const char before = text[at - 1];
                const char after = at < text.size() ? text[at] : '\0';
                return before != ' ' && before != '\'' && before != '-' && after != ' ';
            }
            return false;
        }
        case TextContentType::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            // Only the characters and the single '@' are checked, so accepted text need not be a
            // complete address.
            if (c == U'@') return text.find('@') == std::string_view::npos;
            static constexpr std::u32string_view kAllowed = U"!#$%&'*+-/=?^_`{|}~.";
            return kAllowed.find(c) != std::u32string_view::npos;
        }
    }
    return false;
}

std::string TextField::Filter(std::string_view text) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        // Testing against the output, not the source, means refused characters have no influence
        // on later ones: "1-2.3.4" as a decimal number becomes "12.34". They do not count towards
        // the limit either.
        if (!Accepts(contentType_, out, out.size(), c)) continue;
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

void TextField::SetText(std::string_view text) {
    std::string filtered = Filter(text);
    // The comparison uses the filtered text, so input that filters down to the current text raises
    // nothing and leaves the caret where it was.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    caret_ = text_.size();
    Changed();
}

// Like SetText, this leaves original_ alone, so Escape still returns to the text from when focus
// was gained.
void TextField::SetTextWithoutNotify(std::string_view text) {
    text_ = Filter(text);
    caret_ = text_.size();
    ShowText();
}

void TextField::SetTextLabel(Label* label) {
    label_ = Ref<Label>(label);
    shown_.clear();
    ShowText();
}

void TextField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = Ref<Graphic>(placeholder);
    ShowText();
}

void TextField::Focus() {
    // focused_ is not set here; that happens in FocusGained.
    if (IsInteractable()) UiSystem::Of(GetWorld()).SetFocus(this);
}

void TextField::FocusGained() {
    focused_ = true;
    original_ = text_;
    caret_ = text_.size();
}

void TextField::FocusLost() {
    // Keeps a repeated call from raising the end-edit event twice. The flag is cleared before the
    // event, so listeners see the field as unfocused.
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Raise(text_);
}

void TextField::Insert(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, i);
        // The limit is measured on the whole current text, so a field already over a lowered limit
        // takes no more input but keeps what it has.
        if (characterLimit_ > 0 && Utf8Length(text_) >= static_cast<size_t>(characterLimit_)) break;
        if (!Accepts(contentType_, text_, caret_, c)) continue;
        std::string enc;
        AppendUtf8(enc, c);
        text_.insert(caret_, enc);
        // Advances by encoded bytes: inserting the two-byte "é" at offset 1 of "ab" moves the
        // caret to 3.
        caret_ += enc.size();
    }
}

void TextField::HandleKeyboard(const KeyboardEvent& e) {
    if (!focused_ || !IsInteractable()) return;
    // Comparing with this copy at the end gives one change event per keyboard event, however many
    // characters it inserted, and none for mere caret moves.
    const std::string before = text_;
    if (!e.isKey) {
        Insert(e.text);
    } else {
        switch (e.key) {
            case EditKey::Backspace:
                if (caret_ > 0) {
                    // Removes a whole code point: in "aé" with the caret at 3, p is 1 and two
                    // bytes go.
                    const size_t p = PreviousUtf8Boundary(text_, caret_);
                    text_.erase(p, caret_ - p);
                    caret_ = p;
                }
                break;
            case EditKey::Delete:
                if (caret_ < text_.size()) {
                    size_t next = caret_;
                    // Decoded only to move next past the character; the value is not needed.
                    DecodeUtf8(text_, next);
                    text_.erase(caret_, next - caret_);
                }
                break;
            case EditKey::Left:
                caret_ = PreviousUtf8Boundary(text_, caret_);
                break;
            case EditKey::Right:
                if (caret_ < text_.size()) DecodeUtf8(text_, caret_);
                break;
            case EditKey::Home:
                caret_ = 0;
                break;
            case EditKey::End:
                caret_ = text_.size();
                break;
            case EditKey::Enter:
                // Submit listeners run before the focus is given up. The text is unchanged by this
                // key, so the comparison below can be skipped.
                onSubmit_.Raise(text_);
                UiSystem::Of(GetWorld()).ClearFocus();
                return;
            case EditKey::Escape:
                if (text_ != original_) {
                    text_ = original_;
                    caret_ = text_.size();
                    // Raised before the focus is cleared, so listeners hear of the restored text
                    // before editing ends.
                    Changed();
                }
                UiSystem::Of(GetWorld()).ClearFocus();
                return;
        }
    }
    if (text_ != before) Changed();
}

void TextField::Changed() {
    ShowText();
    onValueChanged_.Raise(text_);
}

void TextField::ShowText() {
    const bool masked = contentType_ == TextContentType::Password || contentType_ == TextContentType::Pin;
    if (Label* l = label_.Get()) {
        if (masked) {
            // One star per code point, not per byte, so "é1" shows as "**".
            shown_.assign(Utf8Length(text_), '*');
            l->SetText(shown_);
        } else {
            l->SetText(text_);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetTint(text_.empty() ? Color::White() : Color::Clear());
}

void TextField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void TextField::LateUpdate() {
    UiControl::LateUpdate();
    // SetContentType only stores the type, so this refresh is what makes a switch to or from
    // masking visible.
    ShowText();
}

void TextField::OnDisable() {
    UiControl::OnDisable();
    // A disabled field must not stay the keyboard target.
    if (focused_) UiSystem::Of(GetWorld()).ClearFocus();
}

}  // namespace sb
