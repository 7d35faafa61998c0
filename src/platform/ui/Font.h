// A TrueType font read with FreeType: layout metrics as fractions of the em (so text measures the same
// at every screen size), glyph advances and kerning, and glyph pictures rasterised on demand into
// alpha-only atlas pages at a few fixed pixel sizes (the smallest one at least as large as the size on
// screen, so text stays sharp when the canvas scales). Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiTexture.h"

namespace sb {

class FontAtlas;

struct GlyphMetrics {
    uint32_t index = 0;  // glyph index in the font (0: the font's "missing" glyph)
    float advance = 0;   // em fraction
    bool found = false;  // the font has a glyph for the code point
};

// A glyph's picture in an atlas page, in pixels of the raster size it was made at.
struct AtlasGlyph {
    int page = -1;   // -1: nothing to draw (a space)
    Rect uv;         // texture coordinates in the page
    float left = 0;  // from the pen position to the picture's left edge
    float top = 0;   // from the baseline up to the picture's top edge
    float width = 0, height = 0;
    int rasterSize = 0;  // pixel size the picture was made at
};

class Font {
public:
    // Side of a glyph page: with the desktop atlas's one-pixel frame around it, a quarter of its
    // 1024-pixel layer, so pages share layers with each other and with the other pictures instead of
    // taking a layer each (the largest raster, 128 px, still fits a dozen glyphs to a page; more
    // pages open as needed).
    static constexpr int kPageSize = 510;
    // nullptr and a message naming the file and the reason when it cannot be read as a font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    // Em fractions: ascender above the baseline, descender below it (negative), line advance.
    float Ascender() const { return ascender_; }
    float Descender() const { return descender_; }
    float LineHeight() const { return lineHeight_; }

    // The glyph for a code point (cached).
    const GlyphMetrics& Glyph(char32_t cp);
    // Kerning between two glyph indices, em fraction (0 when the font has none).
    float Kerning(uint32_t left, uint32_t right) const;

    // The picture of a glyph for text drawn `pixelSize` pixels high; rasterised on first use.
    const AtlasGlyph& Raster(uint32_t glyphIndex, float pixelSize);
    // Raster sizes in use: the smallest listed size >= the requested one (the largest beyond it).
    static int RasterSizeFor(float pixelSize);
    // The atlas pages (alpha-only textures); a page's version changes as glyphs are added.
    const std::vector<UiTexturePtr>& Pages() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    // The face library's answers, under the caches (FontCache.cpp): a code point's glyph, and a glyph's
    // picture at `size` pixels put into the atlas (false when the face cannot be set to that size; a
    // glyph with no picture leaves `g` empty and is true).
    GlyphMetrics FaceGlyph(char32_t cp) const;
    bool FaceRaster(uint32_t glyphIndex, int size, AtlasGlyph& g);
    std::unique_ptr<Impl> impl_;
    std::string name_;
    float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
    GlyphMetrics ascii_[128];
    bool asciiReady_[128] = {};
    std::unordered_map<char32_t, GlyphMetrics> glyphs_;
    std::unordered_map<uint64_t, AtlasGlyph> rasters_;
    std::unique_ptr<FontAtlas> atlas_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace sb
