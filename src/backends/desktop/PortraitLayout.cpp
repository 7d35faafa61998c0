/*
 * Integer arithmetic that sizes and centres 9:16 boxes, with no state between calls.
 */
#include "backends/desktop/PortraitLayout.h"

#include <algorithm>
#include <cstdint>

namespace sb {

// The tighter side sets the unit: 1920 x 1040 gives min(213, 65) = 65, so a 585 x 1040 window at x
// offset 667.
PixelBox FitPortraitWindow(const PixelBox& usable) {
    const int64_t units = std::max<int64_t>(
        1, std::min<int64_t>(int64_t(usable.width) / kPortraitWide, int64_t(usable.height) / kPortraitHigh));
    return CentreIn(int(units * kPortraitWide), int(units * kPortraitHigh), usable);
}

bool WindowSizeFits(int width, int height, const PixelBox& usable) {
    return width > 0 && height > 0 && width <= usable.width && height <= usable.height;
}

PixelBox CentreIn(int width, int height, const PixelBox& usable) {
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

PixelBox LetterboxPicture(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
    // In 64 bits: the products of two sizes.
    const int64_t w = width, h = height;
    // Adding half the divisor rounds to the nearest pixel.
    int64_t pw = w, ph = h;
    if (w * kPortraitHigh > h * kPortraitWide)
        pw = (h * kPortraitWide + kPortraitHigh / 2) / kPortraitHigh;  // wider than 9:16: bars left and right
    else
        ph = (w * kPortraitHigh + kPortraitWide / 2) / kPortraitWide;  // taller: bars above and below
    // For 1081 x 1920, pw comes to 1080, one short, so the full width is used.
    if (w - pw <= 1) pw = w;
    if (h - ph <= 1) ph = h;
    return {int((w - pw) / 2), int((h - ph) / 2), int(pw), int(ph)};
}

}  // namespace sb
