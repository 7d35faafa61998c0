/*
 * Decodes an image file into a new RGBA texture and can wrap that texture in a sprite. LoadSprite
 * relies on LoadUiTexture for decoding and for the error text, so a failure passes through as
 * nullptr with the message already set. On success the error string is left untouched.
 */
#include "platform/ui/UiTextureFile.h"

#include <cstring>

// The decoder is compiled into this file only (static), so other modules may carry their own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace sb {

UiTexturePtr LoadUiTexture(const std::filesystem::path& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder deliver four bytes a pixel whatever the file holds, which the
    // row size below depends on; channels receives the file's own count and is not used.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "image '" + path.string() + "': " + (why ? why : "cannot be read");
        return nullptr;
    }
    // Checked before the texture is allocated: at the upper limit the pixels already take 1 GiB.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        stbi_image_free(data);
        error = "image '" + path.string() + "': size " + std::to_string(w) + " x " + std::to_string(h) +
                " is outside 1..16384";
        return nullptr;
    }
    auto tex = std::make_shared<UiTexture>(w, h, UiPixelFormat::Rgba8, path.filename().string());
    auto& px = tex->MutablePixels();
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 goes to texture row 2 and row 2 to row 0.
    for (int y = 0; y < h; ++y)  // the file's top row is the texture's last
        std::memcpy(&px[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    tex->MarkChanged();
    return tex;
}

SpritePtr LoadSprite(const std::filesystem::path& path, std::string& error, SpriteBorder border) {
    UiTexturePtr tex = LoadUiTexture(path, error);
    if (!tex) return nullptr;
    return std::make_shared<Sprite>(tex, path.stem().string(), border);
}

}  // namespace sb
