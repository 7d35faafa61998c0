/*
 * Converts between UTF-8 bytes and code points, with one decoder that the counting, bulk and
 * backward-stepping functions all share. Because they share it, they agree on how malformed bytes
 * are grouped. The decoder moves forward at least one byte on every path, which is what ends the
 * loops built on it.
 */
#include "platform/ui/Utf8.h"

namespace sb {

char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        // The lead byte gives the number of continuation bytes and the top bits of the value; min
        // is the smallest value that needs this length, used below to reject overlong forms.
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above.
        ++i;
        return kReplacementChar;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {  // truncated at the end of the text
        ++i;
        return kReplacementChar;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skips just the lead byte, so the byte that broke the sequence is decoded afresh and
            // a valid character there is not lost.
            ++i;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Bytes C0 80 give 0, below the two-byte minimum 0x80, and are refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacementChar;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();)
        out.push_back(DecodeUtf8(text, i));
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead, the low six bits 0x29 into the
        // continuation byte.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        DecodeUtf8(text, i);
    return n;
}

size_t PreviousUtf8Boundary(std::string_view text, size_t pos) {
    if (pos == 0 || text.empty()) return 0;
    if (pos > text.size()) pos = text.size();
    // Walk forward from a safe point so malformed bytes are grouped exactly as DecodeUtf8 groups them.
    size_t start = pos > 4 ? pos - 4 : 0;
    // Starting inside a character would misread its tail as stray bytes, so back up to a byte that
    // is not a continuation, or to 0.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    size_t prev = start;
    for (size_t i = start; i < pos;) {
        // Keeps the start of the last character begun before pos: for bytes 61 E2 82 AC and pos 4
        // it takes 0, then 1, and 1 is returned.
        prev = i;
        DecodeUtf8(text, i);
    }
    return prev;
}

}  // namespace sb
