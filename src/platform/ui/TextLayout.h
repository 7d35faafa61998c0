// Lays a UTF-8 text out in a rectangle: code points to glyphs with advances and kerning, lines broken at
// '\n' and (when wrapping) at spaces, a word wider than the line broken between characters, each line
// aligned, the block aligned vertically. Sizes are in the rectangle's units; the result is reused
// between calls so steady relayouts allocate nothing.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sb {

class Font;

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    float fontSize = 36;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;          // break lines to fit the rectangle's width
    float lineSpacing = 1.0f;  // multiplies the font's line advance
};

struct LayoutGlyph {
    uint32_t glyph = 0;
    float x = 0;         // pen position (left edge of the advance box)
    float baseline = 0;  // y of the baseline
};

struct TextLine {
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    float width = 0;
};

struct TextLayoutResult {
    std::vector<LayoutGlyph> glyphs;  // drawable glyphs (spaces and line breaks take no entry)
    std::vector<TextLine> lines;
    Vector2 size;  // width of the widest line, height of the block
    void Clear() {
        glyphs.clear();
        lines.clear();
        size = {};
    }
};

class TextLayout {
public:
    // Lays `text` out inside `rect` (local units).
    void Run(Font& font, std::string_view text, Rect rect, const TextLayoutSettings& s,
             TextLayoutResult& out);
    // Size of the text on one line per '\n' (no wrapping).
    Vector2 Measure(Font& font, std::string_view text, float fontSize, float lineSpacing = 1.0f);

private:
    struct Item {
        char32_t cp;
        uint32_t glyph;
        float advance;
        float kern;  // with the previous item of the text (applies when both are on one line)
        bool drawable;
    };
    void Decode(Font& font, std::string_view text, float fontSize);

    std::vector<char32_t> codepoints_;
    std::vector<Item> items_;
    struct Span {
        size_t begin, end;  // items [begin, end)
        float width;
    };
    std::vector<Span> spans_;
};

}  // namespace sb
