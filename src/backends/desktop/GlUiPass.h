// The UI pass: draws canvases' draw lists (screen-pixel vertices, index runs per texture) with straight
// alpha blending over whatever the 3D pass left. Pictures the UI atlases hold (GlUiAtlas: an RGBA one
// for sprites and pictures, an alpha-only one for fonts' glyph pages and the engine's shapes, a quarter
// of the memory they would take as RGBA) are drawn from them, so consecutive runs of different pictures
// merge into one draw call; a picture the atlas cannot take keeps a GPU texture of its own (uploaded when
// first drawn or when its version moved) and breaks the batch where it changes. Copies are freed when the
// registry reports their ids released. Alpha-only pictures are sampled as white with that coverage.
//
// The atlas needs the texture coordinates of each vertex moved into its place, so the list's vertices
// are copied into a reused buffer with their place added; every vertex belongs to the one command whose
// indices use it (as UiMeshWriter writes them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/desktop/GlProgram.h"
#include "backends/desktop/GlUiAtlas.h"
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
    // Pictures with a texture of their own, and in the atlas.
    size_t TextureCount() const { return textures_.size(); }
    const GlUiAtlas& Atlas() const { return atlas_; }
    const GlUiAtlas& AlphaAtlas() const { return alphaAtlas_; }
    // A vertex's layer from here up is layer (layer - kAlphaLayers) of the alpha-only atlas.
    static constexpr int kAlphaLayers = GlUiAtlas::kMaxLayers;

private:
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        bool alphaOnly = false;
    };
    struct Vertex {
        float x = 0, y = 0, u = 0, v = 0;
        float layer = -1;
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // A command resolved: drawn from the atlas (place) or from a texture of its own.
    struct Run {
        uint32_t firstIndex = 0, indexCount = 0;
        const GlUiAtlas::Place* place = nullptr;
        const GpuTexture* own = nullptr;
        bool alpha = false;  // placed in the alpha-only atlas
    };
    const GpuTexture* Texture(uint32_t id, const UiTexture& picture, DrawStats& stats);

    // `program_` draws calls that also use a texture of their own; `atlasProgram_` and
    // `alphaProgram_` (no branch, one sampler) the calls that use one atlas alone, nearly all of them.
    GlProgram program_, atlasProgram_, alphaProgram_;
    int targetSize_ = -1, texture_ = -1, atlasTexture_ = -1, alphaTexture_ = -1;
    int alphaAtlasTexture_ = -1;
    int atlasTargetSize_ = -1, atlasOnlyTexture_ = -1;
    int alphaTargetSize_ = -1, alphaOnlyTexture_ = -1;
    uint32_t vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GlUiAtlas atlas_;
    GlUiAtlas alphaAtlas_{UiPixelFormat::Alpha8};
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::vector<uint32_t> released_;
    std::vector<Run> runs_;
    std::vector<Vertex> vertices_;
};

}  // namespace sb
