/*
 * Keeps an image as one byte array of width * height * 4 entries and converts between colours and
 * bytes on the way in and out. The constructor clamps the size, allocates the array and fills it,
 * so its length matches the stored size. Single-pixel access tests its coordinates, bulk
 * replacement tests its length, and a successful write raises the version counter.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace sb {

namespace {

int ClampSize(const std::string& name, int v, const char* what) {
    if (v >= 1 && v <= Texture::kMaxSize) return v;
    const int clamped = std::clamp(v, 1, Texture::kMaxSize);
    Log::Error("Texture '" + name + "': " + what + " " + std::to_string(v) + " is outside 1.." +
               std::to_string(Texture::kMaxSize) + ", using " + std::to_string(clamped));
    return clamped;
}

// NaN becomes 0 before the clamp, since lround has no defined result for it. Rounding is to the
// nearest byte: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}

}  // namespace

// name_ has to be declared before the sizes, because ClampSize already logs it here.
Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)),
      width_(ClampSize(name_, width, "width")),
      height_(ClampSize(name_, height, "height")),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Fill(fill);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In an image 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::Fill(Color c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(px, px + 4, pixels_.begin() + static_cast<ptrdiff_t>(i));
    ++version_;
}

bool Texture::SetPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        Log::Error("Texture '" + name_ + "': " + std::to_string(rgba.size()) + " bytes given for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " RGBA image (" +
                   std::to_string(pixels_.size()) + " expected)");
        return false;
    }
    std::copy(rgba.begin(), rgba.end(), pixels_.begin());
    ++version_;
    return true;
}

}  // namespace sb
