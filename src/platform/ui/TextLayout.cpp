/*
 * Decode turns the text into items with scaled advances and kerning, Run cuts those items greedily
 * into line spans, and a last pass places each span by the alignment. Widths and breaks are
 * settled before anything is positioned, because vertical alignment needs the number of lines. The
 * y axis points up, so later lines have smaller baselines. The scratch vectors belong to the
 * object, so one TextLayout cannot serve two threads at once.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

namespace sb {

namespace {
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}
// Leaves out 0xA0, the no-break space, which IsSpace counts as blank but which offers no place to
// break.
bool IsBreakable(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
}  // namespace

void TextLayout::Decode(Font& font, std::string_view text, float fontSize) {
    codepoints_.clear();
    DecodeUtf8(text, codepoints_);
    items_.clear();
    for (char32_t cp : codepoints_) {
        // Dropping '\r' makes "\r\n" a single line break.
        if (cp == U'\r' || (cp < 0x20 && cp != U'\n' && cp != U'\t')) continue;  // control characters
        if (cp == U'\n') {
            items_.push_back({cp, 0, 0, 0, false});
            continue;
        }
        const char32_t shown = cp == U'\t' ? U' ' : cp;
        const GlyphMetrics& g = font.Glyph(shown);
        // The previous item may be a line break with glyph 0; that value does no harm, because Run
        // ignores the kerning of the first item on a line.
        const float kern = items_.empty() ? 0.0f : font.Kerning(items_.back().glyph, g.index) * fontSize;
        items_.push_back({cp, g.index, g.advance * fontSize, kern, !IsSpace(cp)});
    }
}

void TextLayout::Run(Font& font, std::string_view text, Rect rect, const TextLayoutSettings& s,
                     TextLayoutResult& out) {
    out.Clear();
    const float size = s.fontSize > 0 ? s.fontSize : 0;
    Decode(font, text, size);
    const float maxWidth = rect.width;
    const bool wrap = s.wrap && maxWidth > 0;

    auto kern = [&](size_t i, size_t lineStart) { return i > lineStart ? items_[i].kern : 0.0f; };
    // Width of items [b, e) without trailing spaces.
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && IsSpace(items_[e - 1].cp))
            --e;
        float w = 0;
        for (size_t i = b; i < e; ++i)
            w += items_[i].advance + kern(i, b);
        return w;
    };

    spans_.clear();
    size_t lineStart = 0;
    float width = 0;
    // SIZE_MAX means that the current line has no break point yet.
    size_t lastBreak = SIZE_MAX;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.cp == U'\n') {
            spans_.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = i + 1;
            width = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        float adv = it.advance + kern(i, lineStart);
        // Spaces may hang past the edge without causing a break, and i > lineStart keeps at least
        // one item on each wrapped line. With advances of 10, no kerning and a width of 50, "aaa
        // bbb" overflows at its second b (50 + 10), so the line ends at the space with width 30.
        if (wrap && !IsBreakable(it.cp) && i > lineStart && width + adv > maxWidth) {
            if (lastBreak != SIZE_MAX && lastBreak > lineStart) {
                spans_.push_back({lineStart, lastBreak, widthOf(lineStart, lastBreak)});
                lineStart = lastBreak + 1;
                while (lineStart < i && IsBreakable(items_[lineStart].cp))
                    ++lineStart;
            } else {
                spans_.push_back({lineStart, i, widthOf(lineStart, i)});
                lineStart = i;
            }
            lastBreak = SIZE_MAX;
            width = 0;
            // Items carried over to the new line are measured again, since the first of them loses
            // its kerning.
            for (size_t k = lineStart; k < i; ++k)
                width += items_[k].advance + kern(k, lineStart);
            adv = it.advance + kern(i, lineStart);
        }
        if (IsBreakable(it.cp)) lastBreak = i;
        width += adv;
    }
    // Added even when no items remain, so empty text still yields one line and spans_.size() - 1
    // below cannot wrap around.
    spans_.push_back({lineStart, items_.size(), widthOf(lineStart, items_.size())});

    const float lineAdvance = font.LineHeight() * size * s.lineSpacing;
    const float ascent = font.Ascender() * size;
    // The last line counts only from ascender to descender: three lines with an advance of 40 and
    // a glyph height of 30 make 110.
    const float blockHeight =
        float(spans_.size() - 1) * lineAdvance + (font.Ascender() - font.Descender()) * size;
    // Relies on the order of TextAlign, three per row: MiddleRight is 5, giving 1 here and 2 for
    // the horizontal part.
    const int vertical = static_cast<int>(s.align) / 3;    // 0 upper, 1 middle, 2 lower
    const int horizontal = static_cast<int>(s.align) % 3;  // 0 left, 1 centre, 2 right
    float top = rect.YMax();
    if (vertical == 1) top = rect.YMax() - (rect.height - blockHeight) * 0.5f;
    if (vertical == 2) top = rect.YMin() + blockHeight;

    float widest = 0;
    for (size_t l = 0; l < spans_.size(); ++l) {
        const Span& sp = spans_[l];
        widest = std::max(widest, sp.width);
        float x = rect.XMin();
        if (horizontal == 1) x = rect.XMin() + (rect.width - sp.width) * 0.5f;
        if (horizontal == 2) x = rect.XMax() - sp.width;
        const float baseline = top - ascent - float(l) * lineAdvance;
        TextLine line{static_cast<uint32_t>(out.glyphs.size()), 0, sp.width};
        // The span still holds trailing spaces that sp.width leaves out; they move x but add no
        // glyph, so the alignment is unaffected.
        for (size_t i = sp.begin; i < sp.end; ++i) {
            x += kern(i, sp.begin);
            if (items_[i].drawable) out.glyphs.push_back({items_[i].glyph, x, baseline});
            x += items_[i].advance;
        }
        line.glyphCount = static_cast<uint32_t>(out.glyphs.size()) - line.firstGlyph;
        out.lines.push_back(line);
    }
    out.size = {widest, blockHeight};
}

Vector2 TextLayout::Measure(Font& font, std::string_view text, float fontSize, float lineSpacing) {
    TextLayoutResult r;
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.wrap = false;
    s.lineSpacing = lineSpacing;
    // The empty rectangle affects only glyph positions, which are discarded; without wrapping the
    // size does not depend on it.
    Run(font, text, Rect{}, s, r);
    return r.size;
}

}  // namespace sb
