/*
 * Maps each texture in memory to a GL texture, checking the weak owner first and the version
 * second. Uploads bind to GL_TEXTURE_2D on the active unit and a cache hit binds nothing, so
 * callers must bind the returned id themselves. The white texture lives outside the map: Sweep and
 * Count pass over it, and only the destructor frees it.
 */
#include "backends/desktop/GpuTextureCache.h"

#include <epoxy/gl.h>

#include "backends/desktop/DrawStats.h"

namespace sb {

GpuTextureCache::~GpuTextureCache() {
    for (auto& [texture, entry] : textures_)
        glDeleteTextures(1, &entry.id);
    if (white_) glDeleteTextures(1, &white_);
}

uint32_t GpuTextureCache::White() {
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps; with a single level the texture would be
        // incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GpuTextureCache::Upload(uint32_t id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the bottom row in both the model and OpenGL.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint filter = texture.Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

uint32_t GpuTextureCache::ForTexture(const TexturePtr& texture, DrawStats& stats) {
    if (!texture) return White();
    auto [it, added] = textures_.try_emplace(texture.get());
    Entry& entry = it->second;
    if (!added && entry.owner.expired()) {
        // Another texture now has this address. Its version could equal the stored one, so the
        // entry is cleared and treated as new, or the old pixels would stay.
        glDeleteTextures(1, &entry.id);
        entry = Entry{};
        added = true;
    }
    if (added) {
        entry.owner = texture;
        glGenTextures(1, &entry.id);
    }
    if (added || entry.version != texture->Version()) {
        Upload(entry.id, *texture);
        entry.version = texture->Version();
        ++stats.bufferUploads;
    }
    return entry.id;
}

void GpuTextureCache::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sb
