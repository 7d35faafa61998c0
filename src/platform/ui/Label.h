// A text label: UTF-8 text in a TrueType font at a size in canvas units, coloured and aligned in its
// rectangle, wrapped to the rectangle's width unless told not to. The layout is measured and kept until
// the text, the font settings or the rectangle's size change; glyph pictures come from the font's atlas
// at the raster size that matches the size on screen.
#pragma once
#include <string>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace sb {

class Label final : public Graphic {
public:
    Label() { SetRaycastTarget(false); }  // text does not catch touches unless asked to

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);

    // The font; the UI's default font (DejaVu Sans) when none is set.
    const FontPtr& GetFont() const { return font_; }
    void SetFont(FontPtr font);
    // Chooses the default bold face instead of the regular one (when no font is set).
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    float FontSize() const { return settings_.fontSize; }
    // Kept in [1, 1000]; NaN is ignored.
    void SetFontSize(float size);
    TextAlign Alignment() const { return settings_.align; }
    void SetAlignment(TextAlign align);
    bool Wrap() const { return settings_.wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);

    // The laid-out text for the current rectangle (glyph pen positions in local units).
    const TextLayoutResult& Layout();
    // Size of the text unwrapped (one line per '\n'), in canvas units.
    Vector2 PreferredSize();

    void Draw(UiMeshWriter& out, const UiDrawContext& ctx) override;
    std::string_view TypeName() const override { return "Label"; }

private:
    Font* ResolveFont();

    std::string text_;
    FontPtr font_;
    FontPtr resolved_;
    bool bold_ = false;
    TextLayoutSettings settings_;
    TextLayout layout_;
    TextLayoutResult result_;
    bool dirty_ = true;
    Rect laidOutRect_;
    // Atlas pictures of the laid-out glyphs at the raster size last drawn (rebuilt when either changes).
    std::vector<const AtlasGlyph*> pictures_;
    int picturesSize_ = 0;
    uint64_t layoutVersion_ = 0;
    uint64_t picturesVersion_ = 0;
};

}  // namespace sb
