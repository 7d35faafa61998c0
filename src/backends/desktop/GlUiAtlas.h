// The GPU atlas the UI pass draws its pictures from, so a screen of panels, icons and text is a
// handful of draw calls rather than one per change of texture: an RGBA texture array of 1024 x 1024
// layers. A picture that fills (nearly) a layer gets a layer of its own; smaller ones (fonts' glyph
// pages, the engine's shapes, loaded sprites, the white pixel) share layers, packed shelf by
// shelf with a one-pixel frame repeating their edges, so filtering at their borders samples what
// sampling the picture alone would (clamped edges). Alpha-only pictures are stored as white with that
// alpha. Pictures are uploaded when first drawn and again when their version moves; their place is
// given back when the registry releases them. The array grows a layer at a time (up to kMaxLayers) when
// full: each layer is 4 MiB, and the driver keeps the whole array however little of it is used;
// a picture larger than a layer, or one that finds no room, is not placed and keeps its own texture.
// Needs a current GL context for its whole life.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/desktop/ShelfPacker.h"

namespace sb {

class UiTexture;
class UiTextureRegistry;
struct DrawStats;

class GlUiAtlas {
public:
    static constexpr int kLayerSize = 1024;
    static constexpr int kFirstLayers = 1;
    static constexpr int kMaxLayers = 16;  // 64 MiB of pictures at most

    // Where a picture lies: texture coordinates (u, v) of the picture become
    // (u0 + u * du, v0 + v * dv) in `layer`.
    struct Place {
        int layer = -1;
        float u0 = 0, v0 = 0, du = 1, dv = 1;
    };

    GlUiAtlas() = default;
    ~GlUiAtlas();
    GlUiAtlas(const GlUiAtlas&) = delete;
    GlUiAtlas& operator=(const GlUiAtlas&) = delete;

    // The place of registry picture `id`, uploading it when new or changed; nullptr when it is not in
    // the atlas (too large, or no room left).
    const Place* Find(uint32_t id, const UiTexture& picture, const UiTextureRegistry& registry,
                      DrawStats& stats);
    // Gives the place of a released picture back.
    void Release(uint32_t id);

    uint32_t Texture() const { return texture_; }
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

    uint32_t texture_ = 0;
    std::vector<ShelfPacker> packers_;  // one per layer
    std::vector<bool> wholeLayer_;      // the layer is one picture's
    std::unordered_map<uint32_t, Entry> entries_;
    std::vector<uint8_t> scratch_;
};

}  // namespace sb
