/*
 * Draws a text label as textured quads, in two cached stages. Setters mark the layout dirty, and
 * Layout runs it again when it is dirty or the rectangle has changed, counting a new
 * layoutVersion_ each time. Draw fetches the glyph pictures again when that version or the raster
 * size differs from the last draw, so an unchanged label costs just the writing of its quads.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {

void Label::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void Label::SetFont(FontPtr font) {
    font_ = std::move(font);
    resolved_.reset();
    dirty_ = true;
}

void Label::SetBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    // The cached default was chosen for the old weight; ResolveFont looks it up again when next
    // needed.
    resolved_.reset();
    dirty_ = true;
}

void Label::SetFontSize(float size) {
    if (std::isnan(size)) return;
    // Clamping comes before the comparison, so asking for 2000 twice stores 1000 once and lays out
    // once.
    size = Clamp(size, 1.0f, 1000.0f);
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    dirty_ = true;
}

void Label::SetAlignment(TextAlign align) {
    if (align == settings_.align) return;
    settings_.align = align;
    dirty_ = true;
}

void Label::SetWrap(bool wrap) {
    if (wrap == settings_.wrap) return;
    settings_.wrap = wrap;
    dirty_ = true;
}

void Label::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing) || spacing == settings_.lineSpacing) return;
    settings_.lineSpacing = spacing;
    dirty_ = true;
}

// An explicit font wins; otherwise the default face is looked up on first use and kept in
// resolved_. Callers must handle a null result.
Font* Label::ResolveFont() {
    if (font_) return font_.get();
    if (!resolved_) {
        FontLibrary& lib = UiSystem::Of(GetWorld()).Fonts();
        resolved_ = bold_ ? lib.DefaultBold() : lib.Default();
    }
    return resolved_.get();
}

const TextLayoutResult& Label::Layout() {
    const UiRect* r = GetRect();
    const sb::Rect rect = r ? r->LocalRect() : sb::Rect{};
    if (!dirty_ && rect == laidOutRect_) return result_;
    Font* font = ResolveFont();
    if (!font) {
        // Neither dirty_ nor laidOutRect_ is updated here, so a later call tries again once a font
        // can be found.
        result_.Clear();
        return result_;
    }
    layout_.Run(*font, text_, rect, settings_, result_);
    laidOutRect_ = rect;
    dirty_ = false;
    ++layoutVersion_;
    return result_;
}

Vector2 Label::PreferredSize() {
    Font* font = ResolveFont();
    return font ? layout_.Measure(*font, text_, settings_.fontSize, settings_.lineSpacing) : Vector2{};
}

void Label::Draw(UiMeshWriter& out, const UiDrawContext& ctx) {
    if (text_.empty()) return;
    const TextLayoutResult& layout = Layout();
    Font* font = ResolveFont();
    if (!font || layout.glyphs.empty()) return;
    const Color c = EffectiveColor(ctx.alpha);
    const float pixelSize = settings_.fontSize * ctx.pixelScale;
    const int rasterSize = Font::RasterSizeFor(pixelSize);
    // pictures_ runs parallel to layout.glyphs, index for index, so both must be rebuilt together.
    // The pointers are read again in later draws, which needs the glyphs returned by Raster to
    // stay where they are.
    if (picturesVersion_ != layoutVersion_ || picturesSize_ != rasterSize) {
        pictures_.clear();
        for (const LayoutGlyph& g : layout.glyphs)
            pictures_.push_back(&font->Raster(g.glyph, pixelSize));
        picturesVersion_ = layoutVersion_;
        picturesSize_ = rasterSize;
    }
    const auto& pages = font->Pages();
    int lastPage = -1;
    uint32_t texture = 0;
    // With font size 20 and pixelScale 1.5 the text is 30 pixels high; at raster size 30, k is 2/3
    // and a picture 15 pixels wide covers 10 units.
    const float k = settings_.fontSize / float(rasterSize);  // raster pixels to local units
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const LayoutGlyph& g = layout.glyphs[i];
        const AtlasGlyph& a = *pictures_[i];
        if (a.page < 0) continue;
        // The texture id is looked up just when the page changes; -1 matches no drawn page, so the
        // first glyph looks it up.
        if (a.page != lastPage) {
            lastPage = a.page;
            texture = ctx.ui.Textures().IdOf(pages[static_cast<size_t>(a.page)]);
        }
        // y is the bottom edge: a picture with top 12 and height 15 reaches 3 raster pixels below
        // the baseline.
        const sb::Rect quad{g.x + a.left * k, g.baseline + (a.top - a.height) * k, a.width * k, a.height * k};
        out.AddRect(quad, a.uv, c, texture);
    }
}

}  // namespace sb
