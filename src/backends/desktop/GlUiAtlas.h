// The GPU atlas the UI pass draws its pictures from, so a screen of panels, icons and text is a
// handful of draw calls rather than one per change of texture: a texture array of 1024 x 1024 layers,
// RGBA (4 MiB a layer) or alpha only (1 MiB a layer, coverage in the red channel: fonts' glyph pages
// and the engine's shapes, which the UI pass draws as white with that alpha). A picture that fills (nearly) a
// layer gets a layer of its own; smaller ones (glyph pages, the engine's shapes, loaded sprites, the white
// pixel) share layers, packed shelf by shelf with a one-pixel frame repeating their edges, so filtering at
// their borders samples what sampling the picture alone would (clamped edges). An RGBA atlas stores an
// alpha-only picture as white with that alpha; an alpha-only atlas takes alpha-only pictures alone. Pictures
// are uploaded when first drawn and again when their version moves; their place is given back when the
// registry releases them. The array grows a layer at a time (up to kMaxLayers) when full, and the driver
// keeps the whole array however little of it is used; a picture larger than a layer, or one that finds no
// room, is not placed and keeps its own texture. Needs a current GL context for its whole life.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/desktop/ShelfPacker.h"
#include "platform/ui/UiTexture.h"

namespace sb {

class UiTextureRegistry;
struct DrawStats;

class GlUiAtlas {
public:
    static constexpr int kLayerSize = 1024;
    static constexpr int kFirstLayers = 1;
    static constexpr int kMaxLayers = 16;  // 64 MiB of RGBA pictures at most
    // Pictures are copied into the array through a buffer of at most this many bytes (a band of rows
    // at a time), however large the picture.
    static constexpr size_t kUploadBytes = size_t{256} << 10;

    // Where a picture lies: texture coordinates (u, v) of the picture become
    // (u0 + u * du, v0 + v * dv) in `layer`.
    struct Place {
        int layer = -1;
        float u0 = 0, v0 = 0, du = 1, dv = 1;
    };

    // `texels`: what each texel holds, RGBA or alpha only.
    explicit GlUiAtlas(UiPixelFormat texels = UiPixelFormat::Rgba8) : texels_(texels) {}
    ~GlUiAtlas();
    GlUiAtlas(const GlUiAtlas&) = delete;
    GlUiAtlas& operator=(const GlUiAtlas&) = delete;

    // The place of registry picture `id`, uploading it when new or changed; nullptr when it is not in
    // the atlas (too large, no room left, or an RGBA picture offered to an alpha-only atlas).
    const Place* Find(uint32_t id, const UiTexture& picture, const UiTextureRegistry& registry,
                      DrawStats& stats);
    // Gives the place of a released picture back.
    void Release(uint32_t id);

    uint32_t Texture() const { return texture_; }
    UiPixelFormat Texels() const { return texels_; }
    int Layers() const { return int(packers_.size()); }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        bool placed = false;  // false: tried, does not fit (not tried again until it changes size)
        int width = 0, height = 0;
        int layer = -1;
        bool whole = false;  // a layer of its own
        PixelBox box;        // the place in the layer, frame included
        uint32_t version = 0;
        Place place;
    };
    bool Allocate(Entry& e);
    bool Grow(const UiTextureRegistry& registry, DrawStats& stats);
    void Upload(const Entry& e, const UiTexture& picture, DrawStats& stats);

    UiPixelFormat texels_;
    uint32_t texture_ = 0;
    std::vector<ShelfPacker> packers_;  // one per layer
    std::vector<bool> wholeLayer_;      // the layer is one picture's
    std::unordered_map<uint32_t, Entry> entries_;
    std::vector<uint8_t> scratch_;
};

}  // namespace sb
