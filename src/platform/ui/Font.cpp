// The desktop's half of Font: the face read and rasterised with FreeType (the caches above it are in
// FontCache.cpp, shared with the browser build).
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <filesystem>
#include <string>

#include "platform/ui/FontAtlas.h"

namespace sb {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // a face read from memory: FreeType reads it for the face's whole life
    int currentPixelSize = 0;
    float unitsPerEm = 1;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Why the opened face cannot serve as a font, or an empty string; selects its Unicode map.
std::string CheckFace(FT_Face face, const std::string& name) {
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return "font '" + name + "': not a scalable (outline) font";
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return {};
}

// Starts FreeType in `impl`, opens its face with `open(library, &face)` and checks it; false with
// `error` set. (A template so that it reaches Font's own state through the deduced type.)
template <typename FontImpl, typename Open>
bool OpenFace(FontImpl& impl, const std::string& name, std::string& error, Open open) {
    if (FT_Init_FreeType(&impl.library) != 0) {
        error = "font '" + name + "': FreeType could not start";
        return false;
    }
    if (open(impl.library, &impl.face) != 0) {
        impl.face = nullptr;
        error = "font '" + name + "': not a font FreeType can read";
        return false;
    }
    if (error = CheckFace(impl.face, name); !error.empty()) return false;
    impl.unitsPerEm = float(impl.face->units_per_EM);
    return true;
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        error = "font '" + name + "': cannot open the file";
        return nullptr;
    }
    if (size == 0) {
        error = "font '" + name + "': the file is empty";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // FreeType reads the face from the file itself (mapped, its pages shared with the system's file
    // cache) rather than from a copy of the whole file on the heap.
    if (!OpenFace(*impl, name, error, [&](FT_Library library, FT_Face* face) {
            return FT_New_Face(library, path.c_str(), 0, face);
        }))
        return nullptr;
    std::shared_ptr<Font> font(new Font(std::move(impl)));
    font->name_ = name;
    return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    if (impl->bytes.empty()) {
        error = "font '" + name + "': the file is empty";
        return nullptr;
    }
    const std::vector<uint8_t>& kept = impl->bytes;
    if (!OpenFace(*impl, name, error, [&](FT_Library library, FT_Face* face) {
            return FT_New_Memory_Face(library, kept.data(), static_cast<FT_Long>(kept.size()), 0, face);
        }))
        return nullptr;
    std::shared_ptr<Font> font(new Font(std::move(impl)));
    font->name_ = std::move(name);
    return font;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    const FT_Face f = impl_->face;
    const float em = impl_->unitsPerEm;
    ascender_ = float(f->ascender) / em;
    descender_ = float(f->descender) / em;
    lineHeight_ = float(f->height) / em;
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
    atlas_ = std::make_unique<FontAtlas>(kPageSize, f->family_name ? f->family_name : "font");
}

Font::~Font() = default;

GlyphMetrics Font::FaceGlyph(char32_t cp) const {
    GlyphMetrics m;
    m.index = FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(cp));
    m.found = m.index != 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(impl_->face, m.index, FT_LOAD_NO_SCALE, &advance) == 0)
        m.advance = float(advance) / impl_->unitsPerEm;
    return m;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!FT_HAS_KERNING(impl_->face) || left == 0 || right == 0) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return float(k.x) / impl_->unitsPerEm;
}

bool Font::FaceRaster(uint32_t glyphIndex, int size, AtlasGlyph& g) {
    FT_Face f = impl_->face;
    if (impl_->currentPixelSize != size) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) != 0) return false;
        impl_->currentPixelSize = size;
    }
    // Unhinted outlines keep the shapes proportional to the layout metrics at every raster size.
    if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return true;
    const FT_Bitmap& bm = f->glyph->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pitch <= 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
    int page = -1;
    Rect uv;
    if (!atlas_->Insert(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, page, uv))
        return true;
    g.page = page;
    g.uv = uv;
    g.left = float(f->glyph->bitmap_left);
    g.top = float(f->glyph->bitmap_top);
    g.width = float(bm.width);
    g.height = float(bm.rows);
    return true;
}

}  // namespace sb
