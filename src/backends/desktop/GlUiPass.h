// The UI pass: draws canvases' draw lists (screen-pixel vertices, index runs per texture) with straight
// alpha blending over whatever the 3D pass left, and keeps the GPU copies of the UI texture registry's
// pictures: uploaded when first drawn or when their version moved (font atlas pages grow), freed when
// the registry reports their ids released. Alpha-only pictures become one-channel textures sampled as
// white with that coverage.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/desktop/GlProgram.h"
#include "backends/desktop/PortraitLayout.h"

namespace sb {

class UiTextureRegistry;
struct UiDrawList;
struct DrawStats;

class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    bool Init(GlslDialect dialect = GlslDialect::Desktop330);
    // Frees the GPU copies of textures the registry has released (once a frame, before drawing).
    void Sync(UiTextureRegistry& textures);
    // Draws one list into the picture `target` (pixels of the bound framebuffer, from its bottom-left).
    void Draw(const UiDrawList& list, UiTextureRegistry& textures, const PixelBox& target, DrawStats& stats);
    size_t TextureCount() const { return textures_.size(); }

private:
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        bool alphaOnly = false;
    };
    const GpuTexture* Texture(uint32_t id, UiTextureRegistry& registry, DrawStats& stats);

    GlProgram program_;
    int targetSize_ = -1, texture_ = -1, alphaTexture_ = -1;
    uint32_t vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::vector<uint32_t> released_;
};

}  // namespace sb
