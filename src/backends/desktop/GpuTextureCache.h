// GPU copies of the render model's textures (materials' main textures): uploaded on first use and
// again when a texture's version moves, with its wrap and filter. Entries watch their texture through a
// weak pointer; Sweep frees the copies of textures that are gone. A one-pixel white texture stands in
// for "no texture", so every material samples something.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace sb {

struct DrawStats;

class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The GL texture of `texture` (the white texture when null).
    uint32_t ForTexture(const TexturePtr& texture, DrawStats& stats);
    uint32_t White();
    void Sweep();
    size_t Count() const { return textures_.size(); }

private:
    struct Entry {
        uint32_t id = 0;
        uint64_t version = 0;
        std::weak_ptr<const Texture> owner;
    };
    static void Upload(uint32_t id, const Texture& texture);

    std::unordered_map<const Texture*, Entry> textures_;
    uint32_t white_ = 0;
};

}  // namespace sb
