// The half of Font that does not depend on the face library: the glyph and raster caches, the raster
// sizes and the atlas pages. The face library's half (FreeType on the desktop, stb_truetype in the
// browser) reads the face (FromFile, FromMemory) and answers FaceGlyph and FaceRaster.
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace sb {

namespace {
constexpr int kRasterSizes[] = {16, 24, 32, 48, 64, 96, 128};
const AtlasGlyph kNoPicture{};
}  // namespace

const GlyphMetrics& Font::Glyph(char32_t cp) {
    GlyphMetrics* slot;
    if (cp < 128) {
        slot = &ascii_[cp];
        if (asciiReady_[cp]) return *slot;
        asciiReady_[cp] = true;
    } else {
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end()) return it->second;
        slot = &glyphs_[cp];
    }
    *slot = FaceGlyph(cp);
    return *slot;
}

int Font::RasterSizeFor(float pixelSize) {
    for (int s : kRasterSizes)
        if (float(s) >= pixelSize) return s;
    return kRasterSizes[std::size(kRasterSizes) - 1];
}

const AtlasGlyph& Font::Raster(uint32_t glyphIndex, float pixelSize) {
    const int size = RasterSizeFor(pixelSize);
    const uint64_t key = (uint64_t(glyphIndex) << 8) | uint64_t(size);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) return it->second;
    AtlasGlyph& g = rasters_[key];
    g.rasterSize = size;
    if (!FaceRaster(glyphIndex, size, g)) return kNoPicture;
    return g;
}

const std::vector<UiTexturePtr>& Font::Pages() const {
    return atlas_->Pages();
}

}  // namespace sb
