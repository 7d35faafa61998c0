// The on-disk form of the preferences: one JSON object mapping each key to an integer (32-bit) or a
// string, keys sorted, indented for a person to read. Parsing accepts exactly that and nothing else.
#pragma once
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceValue.h"

namespace sb {

class PreferencesFile {
public:
    struct ParseResult {
        PreferenceMap values;
        std::string error;  // empty when the text was well formed; otherwise what is wrong with it
    };

    // JSON text is UTF-8, so only valid UTF-8 keys and strings can be stored.
    static bool IsValidUtf8(std::string_view text);

    static ParseResult Parse(std::string_view text);
    // Fails (returns an empty string and sets `error`) only for text that JSON cannot carry: keys or
    // string values that are not valid UTF-8.
    static std::string Serialize(const PreferenceMap& values, std::string& error);
};

}  // namespace sb
