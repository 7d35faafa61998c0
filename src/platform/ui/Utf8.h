// UTF-8 text to code points and back. Malformed input (stray continuation bytes, truncated or overlong
// sequences, surrogates, values above U+10FFFF) decodes to U+FFFD, one per bad byte, and never reads past
// the end of the text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sb {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `i` and advances `i` past it. `i` must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends every code point of `text` to `out`.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
// Appends the UTF-8 form of `cp` (U+FFFD for a value that is not a scalar value).
void AppendUtf8(std::string& out, char32_t cp);
// Number of code points.
size_t Utf8Length(std::string_view text);
// Byte offset of the start of the code point before `pos` (0 at the start).
size_t PreviousUtf8Boundary(std::string_view text, size_t pos);

}  // namespace sb
