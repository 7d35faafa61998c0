// A picture the UI draws from, kept on the CPU: width, height, pixel format (RGBA or alpha only) and the
// pixels, bottom row first. Every change bumps the version, so a backend re-uploads exactly the textures
// that changed since it last looked (font atlas pages grow while glyphs are added).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sb {

enum class UiPixelFormat : uint8_t {
    Rgba8,   // 4 bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  // 1 byte a pixel: coverage; drawn as white with that alpha, tinted by the vertex colour
};

class UiTexture {
public:
    // A texture of the given size, every pixel zero (transparent). Sizes below 1 become 1.
    UiTexture(int width, int height, UiPixelFormat format, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    UiPixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == UiPixelFormat::Rgba8 ? 4 : 1; }
    const std::string& Name() const { return name_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Starts at 1; bumped by MarkChanged.
    uint32_t Version() const { return version_; }

    // Writable pixels; call MarkChanged once the edit is done.
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }

    // Pixel helpers for generators (no bounds growth; out-of-range writes are ignored).
    void SetRgba(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetAlpha(int x, int y, uint8_t a);

private:
    int width_;
    int height_;
    UiPixelFormat format_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
};

using UiTexturePtr = std::shared_ptr<UiTexture>;

}  // namespace sb
