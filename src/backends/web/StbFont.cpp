// The browser build's Font: the same class as the desktop's, read with stb_truetype instead of FreeType
// (which is not built for the browser). Metrics come from the same tables FreeType reads (the
// horizontal header's ascender, descender and line gap, the em size of the head table), so text lays
// out alike; glyphs are rasterised unhinted at the fixed raster sizes, as on the desktop. The caches
// above it are in platform/ui/FontCache.cpp, shared with the desktop.
#include <fstream>

#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sb {

struct Font::Impl {
    stbtt_fontinfo info{};
    std::vector<uint8_t> bytes;  // stb_truetype reads the face from this buffer for its whole life
    float unitsPerEm = 1;
    std::vector<uint8_t> raster;  // one glyph's picture while it goes into the atlas
};

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "font '" + path.string() + "': cannot open the file";
        return nullptr;
    }
    // Read in one piece of the file's size: stb_truetype keeps the buffer for the font's whole life.
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "font '" + path.string() + "': cannot read the file";
        return nullptr;
    }
    return FromMemory(std::move(bytes), path.string(), error);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.empty()) {
        error = "font '" + name + "': the file is empty";
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        error = "font '" + name + "': not a font that can be read";
        return nullptr;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    if (!(scale > 0) || impl->info.glyf == 0) {
        error = "font '" + name + "': not a scalable (outline) font";
        return nullptr;
    }
    impl->unitsPerEm = 1.0f / scale;
    std::shared_ptr<Font> font(new Font(std::move(impl)));
    font->name_ = std::move(name);
    return font;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float em = impl_->unitsPerEm;
    ascender_ = float(ascent) / em;
    descender_ = float(descent) / em;
    lineHeight_ = float(ascent - descent + gap) / em;
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
    atlas_ = std::make_unique<FontAtlas>(kPageSize, "font");
}

Font::~Font() = default;

GlyphMetrics Font::FaceGlyph(char32_t cp) const {
    GlyphMetrics m;
    m.index = cp > 0x10FFFF ? 0 : uint32_t(stbtt_FindGlyphIndex(&impl_->info, int(cp)));
    m.found = m.index != 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, int(m.index), &advance, &bearing);
    m.advance = float(advance) / impl_->unitsPerEm;
    return m;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (left == 0 || right == 0 || !impl_->info.kern) return 0;
    return float(stbtt_GetGlyphKernAdvance(&impl_->info, int(left), int(right))) / impl_->unitsPerEm;
}

bool Font::FaceRaster(uint32_t glyphIndex, int size, AtlasGlyph& g) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(size));
    if (!(scale > 0)) return false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, int(glyphIndex), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;
    impl_->raster.assign(size_t(w) * size_t(h), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, impl_->raster.data(), w, h, w, scale, scale, int(glyphIndex));
    int page = -1;
    Rect uv;
    if (!atlas_->Insert(impl_->raster.data(), w, h, w, page, uv)) return true;
    g.page = page;
    g.uv = uv;
    g.left = float(x0);
    g.top = float(-y0);
    g.width = float(w);
    g.height = float(h);
    return true;
}

}  // namespace sb
