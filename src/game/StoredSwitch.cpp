/*
 * Turns stored text into a switch value and back. Reading falls back to on, and writing uses the
 * spelling that the parser accepts.
 */
#include "game/StoredSwitch.h"

#include <cctype>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"

namespace sb {

std::optional<bool> ParseSwitchText(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative values, which a plain char
    // above 127 can have.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    // Only `text` is lowered, so `word` must be given in lower case.
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

bool ReadStoredSwitch(const PreferencesStore& store, std::string_view key) {
    // The default makes an absent key parse as on without reaching the warning below.
    const std::string text = store.GetString(key, "True");
    if (std::optional<bool> value = ParseSwitchText(text)) return *value;
    Log::Warning("The stored " + std::string(key) + " \"" + text +
                 "\" is not True or False; it counts as on");
    return true;
}

void WriteStoredSwitch(PreferencesStore& store, std::string_view key, bool on) {
    store.SetString(key, on ? "True" : "False");
}

}  // namespace sb
