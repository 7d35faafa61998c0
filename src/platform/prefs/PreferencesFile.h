// The on-disk form of the preferences: one JSON object mapping each key to an integer (32-bit) or a
// string, keys sorted, indented for a person to read. The text must be exactly that: no key twice,
// nothing after the object (not even a NUL byte), and parsing stops early at values nested deeper or more
// numerous than preferences can be, so a hostile file cannot make the parser build a huge document. Inside
// a well-formed object, an entry whose value preferences cannot hold (a fraction, a boolean, null, an
// array or object, a number beyond 32 bits) is dropped on its own and named in `dropped`; the other
// entries load, so one hand-edited value never costs the player the rest of their progress.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceValue.h"

namespace sb {

class PreferencesFile {
public:
    struct ParseResult {
        PreferenceMap values;
        std::string error;  // empty when the text was well formed; otherwise what is wrong with it
        std::vector<std::string> dropped;  // one line per entry left out ("key \"A\" holds null, ...")
    };

    // JSON text is UTF-8, so only valid UTF-8 keys and strings can be stored.
    static bool IsValidUtf8(std::string_view text);

    // Bounds met while parsing (the game stores a few hundred keys at one level).
    static constexpr int kMaxDepth = 8;
    static constexpr size_t kMaxValues = 100000;

    static ParseResult Parse(std::string_view text);
    // Fails (returns an empty string and sets `error`) only for text that JSON cannot carry: keys or
    // string values that are not valid UTF-8.
    static std::string Serialize(const PreferenceMap& values, std::string& error);
};

}  // namespace sb
