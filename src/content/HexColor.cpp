/*
 * Converts colours between hex text and float channels, going through whole bytes in both
 * directions.
 */
#include "content/HexColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/assets/JsonReader.h"

namespace sb {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamps first, so out-of-range channels can't wrap; 0.5 gives 127.5 and rounds to 128.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Each step reads the pair at i + 1 and i + 2, past the '#'. "#FF8000" gives 255, 128, 0 and
    // keeps the preset alpha of 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string HexColorText(Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::string s = "#";
    // Opacity is judged on the rounded byte, so alpha 0.999 is written in the short form.
    for (int i = 0; i < (bytes[3] == 255 ? 3 : 4); ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

Color ReadHexColor(const JsonNode& node) {
    std::string text = node.String();
    // An error already recorded is kept, with no second one added.
    if (node.Reader().Failed()) return Color::White();
    if (auto c = ParseHexColor(text)) return *c;
    std::string shown = text.size() > 12 ? text.substr(0, 12) + "..." : text;
    node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + shown + "\"");
    return Color::White();
}

}  // namespace sb
