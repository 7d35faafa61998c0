/*
 * Turns preference text into a PreferenceMap and back, using JSON with one flat top-level object.
 * Parse has two levels of failure: text that is refused as a whole sets error and yields no
 * values, while a single entry of the wrong kind is noted in dropped and the rest are kept. A
 * callback applies the limits during parsing, and the finished document is then converted entry by
 * entry. Serialize writes the map, and IsValidUtf8 checks text independently of the JSON library.
 */
#include "platform/prefs/PreferencesFile.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace sb {
namespace {

using Json = nlohmann::json;

// Strings and numbers have no case because Parse handles them before it calls this.
const char* KindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::binary:
            return "binary data";
        default:
            return "an unsupported value";
    }
}

// Keys are quoted in messages; anything unprintable is shown as an escape so one bad key cannot
// break the log line.
std::string Quote(const std::string& key) {
    // The true asks for ASCII-only output, and the replace handler substitutes invalid UTF-8 where
    // dump would otherwise throw.
    return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// Thrown from the parser's callback to stop at the first sign that the text is not preferences, before
// a hostile file can make the parser build a huge document.
struct Refused {
    std::string why;
};

}  // namespace

PreferencesFile::ParseResult PreferencesFile::Parse(std::string_view text) {
    ParseResult result;
    if (text.empty()) {
        result.error = "the file is empty";
        return result;
    }
    // The parser stops at a NUL byte as if the text ended there; JSON text cannot hold one.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // Byte positions in messages count from 1, hence the + 1.
        result.error = "not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) + ")";
        return result;
    }
    Json doc;
    // Repeats must be caught during parsing, since the finished object holds one value per key and
    // no longer shows them.
    std::set<std::string, std::less<>> keys;
    size_t values = 0;
    const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Throwing is what stops the parser; returning false would only discard the current value
        // and read on.
        if (depth > kMaxDepth)
            throw Refused{"values nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        // Depth 1 is the top-level object's own keys. Repeats inside nested objects are not looked
        // for, as a nested value is dropped later anyway.
        if (event == Json::parse_event_t::key && depth == 1 && !keys.insert(parsed.get<std::string>()).second)
            throw Refused{"key " + Quote(parsed.get<std::string>()) + " appears more than once"};
        // Containers are counted once, at their start, and the top-level object is one of them: a
        // flat object with 3 keys counts as 4.
        if ((event == Json::parse_event_t::value || event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            ++values > kMaxValues)
            throw Refused{"more than " + std::to_string(kMaxValues) + " values"};
        return true;
    };
    try {
        doc = Json::parse(text.begin(), text.end(), check);
    } catch (const Json::parse_error& e) {
        result.error = "not valid JSON (error at byte " + std::to_string(e.byte) + ")";
        return result;
    } catch (const Refused& r) {
        result.error = r.why;
        return result;
    }
    // Valid JSON may also be a bare value or an array, which has no keys to read.
    if (!doc.is_object()) {
        result.error = std::string("the top level is ") +
                       (doc.is_string()   ? "a string"
                        : doc.is_number() ? "a number"
                                          : KindName(doc)) +
                       ", expected an object";
        return result;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        if (v.is_string()) {
            result.values.emplace(it.key(), v.get<std::string>());
        } else if (v.is_number_integer()) {
            // number_unsigned holds values above INT64_MAX too; compare without converting.
            const bool inRange = v.is_number_unsigned()
                                     ? v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                     : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                           v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            // Both ends are included: 2147483647 is kept and 2147483648 is dropped. The cast
            // cannot lose anything once the range is checked.
            if (inRange)
                result.values.emplace(it.key(), static_cast<std::int32_t>(v.get<std::int64_t>()));
            else
                result.dropped.push_back("key " + Quote(it.key()) + " holds " + v.dump() +
                                         ", outside the 32-bit range");
        } else if (v.is_number_float()) {
            // Decided by how the number is written, not by its value, so 3.0 is dropped as well.
            result.dropped.push_back("key " + Quote(it.key()) + " holds " + v.dump() +
                                     ", not a 32-bit integer");
        } else {
            result.dropped.push_back("key " + Quote(it.key()) + " holds " + KindName(v) +
                                     ", expected an integer or a string");
        }
    }
    if (!result.error.empty()) result.values.clear();
    return result;
}

// Decodes one character per round and rejects the text at the first malformed one; empty text is
// valid. The lead byte gives the length and the top bits, and each continuation byte adds six
// more: E2 82 AC goes 0x2, 0x82, 0x20AC.
bool PreferencesFile::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        // Starts at C2 because C0 and C1 could only encode values below 0x80, which fit in one
        // byte.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            return false;  // continuation byte first, overlong lead byte, or beyond U+10FFFF
        }
        // A character cut off by the end of the text is invalid; this also keeps the loop below
        // within bounds.
        if (text.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 AF decodes to 0x2F, which is too small
        // for three bytes, and ED A0 80 to the surrogate 0xD800.
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // The last test is needed for lead byte F4, where F4 90 80 80 would give 0x110000.
        if (overlong || surrogate || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

// On failure sets error and returns an empty string. On success error is left as it was, so the
// caller should pass it in empty; the text is then never empty, as even an empty map gives "{}"
// and a newline.
std::string PreferencesFile::Serialize(const PreferenceMap& values, std::string& error) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            doc[key] = *i;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    try {
        // Invalid UTF-8 only comes to light here, because dump checks strings as it writes them
        // and throws type_error.
        std::string text = doc.dump(2);
        text.push_back('\n');
        return text;
    } catch (const Json::type_error&) {
        error = "a key or string value is not valid UTF-8";
        return {};
    }
}

}  // namespace sb
