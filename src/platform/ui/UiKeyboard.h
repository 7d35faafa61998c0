// Keyboard text for the focused text field: the backend appends what was typed (UTF-8) and the editing
// keys pressed, in the order they happened; the UI system hands them to the focused field in its Early
// step and empties the queue (also when nothing has focus, so keys never pile up).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };

struct KeyboardEvent {
    bool isKey = false;
    EditKey key = EditKey::Enter;
    std::string text;  // typed text when !isKey
};

class UiKeyboard {
public:
    void Type(std::string_view utf8) {
        if (utf8.empty()) return;
        if (!events_.empty() && !events_.back().isKey) {
            events_.back().text.append(utf8);
        } else {
            events_.push_back({false, EditKey::Enter, std::string(utf8)});
        }
    }
    void Press(EditKey key) { events_.push_back({true, key, {}}); }
    const std::vector<KeyboardEvent>& Pending() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<KeyboardEvent> events_;
};

}  // namespace sb
