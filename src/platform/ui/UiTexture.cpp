/*
 * Holds the pixel buffer behind a texture and writes single pixels into it by row-major index. The
 * setters leave the version alone, so MarkChanged is a separate call once a batch of edits is
 * done.
 */
#include "platform/ui/UiTexture.h"

namespace sb {

UiTexture::UiTexture(int width, int height, UiPixelFormat format, std::string name)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      format_(format),
      name_(std::move(name)) {
    pixels_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel()), 0);
}

void UiTexture::SetRgba(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (format_ != UiPixelFormat::Rgba8 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The sum counts pixels, the 4 turns it into bytes: at width 10, pixel (3, 2) is number 23 and
    // starts at byte 92.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
}

void UiTexture::SetAlpha(int x, int y, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (format_ == UiPixelFormat::Alpha8) {
        pixels_[i] = a;
    } else {
        pixels_[i * 4 + 3] = a;
    }
}

}  // namespace sb
