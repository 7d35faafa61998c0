/*
 * Packs UI pictures into the layers of one array texture and reports where each landed. Find is
 * the way in: it returns a known place, uploads again when the picture's version has moved, or
 * reserves a box through Allocate, calling Grow until one is found or the array can get no larger.
 * Growing replaces the texture object and refills it from the registry, so Texture() has to be
 * read after the last Find of a draw. Release hands a box or a whole layer back for reuse.
 */
#include "backends/desktop/GlUiAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "backends/desktop/DrawStats.h"
#include "platform/ui/UiTextureRegistry.h"

namespace sb {
namespace {

constexpr int kFrame = 1;  // pixels of repeated edge around a packed picture

}  // namespace

GlUiAtlas::~GlUiAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlUiAtlas::Allocate(Entry& e) {
    const int L = kLayerSize;
    // Sharing a layer takes room for the picture and its frame together: up to 1022 x 1022 is
    // packed, while 1023 in either direction needs a whole layer.
    if (e.width + 2 * kFrame <= L && e.height + 2 * kFrame <= L) {
        for (size_t i = 0; i < packers_.size(); ++i) {
            // A whole layer's packer was never told of its picture and still looks empty, so this
            // flag alone keeps small pictures out of it.
            if (wholeLayer_[i]) continue;
            if (packers_[i].Place(e.width + 2 * kFrame, e.height + 2 * kFrame, e.box)) {
                e.layer = int(i);
                e.whole = false;
                return true;
            }
        }
        return false;
    }
    for (size_t i = 0; i < packers_.size(); ++i)
        if (!wholeLayer_[i] && packers_[i].Empty()) {
            wholeLayer_[i] = true;
            e.layer = int(i);
            e.whole = true;
            e.box = {0, 0, L, L};
            return true;
        }
    return false;
}

bool GlUiAtlas::Grow(const UiTextureRegistry& registry, DrawStats& stats) {
    const int now = Layers();
    if (now >= kMaxLayers) return false;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &limit);
    // The first call makes kFirstLayers and each later one a single layer more, capped by
    // kMaxLayers and the driver's limit; at the cap the old array is left untouched.
    const int layers = std::min({now == 0 ? kFirstLayers : now + 1, kMaxLayers, int(limit)});
    if (layers <= now) return false;
    // The old array goes before the new one is made, so the two are never held at once.
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    const bool alpha = texels_ == UiPixelFormat::Alpha8;
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, alpha ? GL_R8 : GL_RGBA8, kLayerSize, kLayerSize, layers, 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Existing packers keep their contents and only the new layers start empty, so boxes and Place
    // values already handed out stay correct in the new array.
    packers_.resize(size_t(layers), ShelfPacker(kLayerSize));
    wholeLayer_.resize(size_t(layers), false);
    // A new array starts empty: everything placed so far goes up again.
    for (auto& [id, e] : entries_)
        if (e.placed) {
            if (const UiTexture* picture = registry.Find(id))
                Upload(e, *picture, stats);
            else
                e.version = 0;
        }
    return true;
}

void GlUiAtlas::Upload(const Entry& e, const UiTexture& picture, DrawStats& stats) {
    // The picture with its frame: edge pixels repeated outward (a layer's own picture only gets a
    // frame on the sides where the layer has room). Copied a band of rows at a time.
    const int left = e.whole ? 0 : kFrame, bottom = e.whole ? 0 : kFrame;
    const int right = e.whole ? std::min(kFrame, kLayerSize - e.width) : kFrame;
    const int top = e.whole ? std::min(kFrame, kLayerSize - e.height) : kFrame;
    const int w = e.width, h = e.height;
    const int uw = left + w + right, uh = bottom + h + top;
    const bool alphaIn = picture.Format() == UiPixelFormat::Alpha8;
    const bool alphaOut = texels_ == UiPixelFormat::Alpha8;
    const size_t texel = alphaOut ? 1 : 4;
    // Rows per upload: a full-width RGBA picture takes 1024 * 4 bytes a row, so 262144 / 4096
    // gives 64; narrow pictures are capped at their framed height.
    const int band = std::clamp(int(kUploadBytes / (size_t(uw) * texel)), 1, uh);
    scratch_.resize(size_t(uw) * size_t(band) * texel);
    const uint8_t* src = picture.Pixels().data();
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // One-byte texels give rows of any length, and the default alignment of 4 would skew those
    // that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y0 = 0; y0 < uh; y0 += band) {
        const int rows = std::min(band, uh - y0);
        uint8_t* out = scratch_.data();
        for (int y = y0; y < y0 + rows; ++y) {
            // Clamping makes the frame: with bottom 1 and h 30, y 0 reads row 0 and y 31 reads row
            // 29.
            const int sy = std::clamp(y - bottom, 0, h - 1);
            for (int x = 0; x < uw; ++x, out += texel) {
                const int sx = std::clamp(x - left, 0, w - 1);
                const size_t at = size_t(sy) * size_t(w) + size_t(sx);
                if (alphaOut) {
                    out[0] = src[at];
                } else if (alphaIn) {
                    out[0] = out[1] = out[2] = 255;
                    out[3] = src[at];
                } else {
                    std::copy_n(src + at * 4, 4, out);
                }
            }
        }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, e.box.x, e.box.y + y0, e.layer, uw, rows, 1,
                        alphaOut ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    }
    ++stats.bufferUploads;
}

const GlUiAtlas::Place* GlUiAtlas::Find(uint32_t id, const UiTexture& picture,
                                        const UiTextureRegistry& registry, DrawStats& stats) {
    if (texels_ == UiPixelFormat::Alpha8 && picture.Format() != UiPixelFormat::Alpha8) return nullptr;
    if (auto it = entries_.find(id); it != entries_.end()) {
        Entry& e = it->second;
        if (e.width == picture.Width() && e.height == picture.Height()) {
            // This size was tried before without success; returning here avoids allocating and
            // growing again on every draw.
            if (!e.placed) return nullptr;
            if (e.version != picture.Version()) {
                Upload(e, picture, stats);
                e.version = picture.Version();
            }
            return &e.place;
        }
        Release(id);  // a new size needs a new place
    }
    Entry& entry = entries_[id];
    entry.width = picture.Width();
    entry.height = picture.Height();
    if (entry.width > kLayerSize || entry.height > kLayerSize) return nullptr;
    while (!Allocate(entry))
        if (!Grow(registry, stats)) return nullptr;
    entry.placed = true;
    const int left = entry.whole ? 0 : kFrame, bottom = entry.whole ? 0 : kFrame;
    const float L = float(kLayerSize);
    // The place covers the picture without its frame: a shared picture 62 texels wide with box.x
    // 64 gets u0 65 / 1024 and du 62 / 1024.
    entry.place = {entry.layer, float(entry.box.x + left) / L, float(entry.box.y + bottom) / L,
                   float(entry.width) / L, float(entry.height) / L};
    Upload(entry, picture, stats);
    entry.version = picture.Version();
    return &entry.place;
}

void GlUiAtlas::Release(uint32_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    const Entry& e = it->second;
    // An unplaced entry holds no box, so it is only erased; a placed one leaves its texels behind
    // until another picture overwrites them.
    if (e.placed && e.layer >= 0 && size_t(e.layer) < packers_.size()) {
        if (e.whole)
            wholeLayer_[size_t(e.layer)] = false;
        else
            packers_[size_t(e.layer)].Free(e.box);
    }
    entries_.erase(it);
}

}  // namespace sb
