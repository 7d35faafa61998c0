// The arithmetic of a portrait game on a desktop screen of any shape: the window size a display can
// hold (the largest exact 9:16 size inside its usable area, centred there) and, inside a window of any
// shape, the 9:16 picture the game draws (centred, the rest left as bars). Pure functions, so the
// choices are tested without a display.
#pragma once

namespace sb {

// A rectangle in whole points or pixels; y grows downward for displays and windows (SDL), upward for
// a picture inside a drawable (OpenGL). Each function says which.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

// The game's shape: 9 wide by 16 high.
inline constexpr int kPortraitWide = 9;
inline constexpr int kPortraitHigh = 16;

// The largest window of exactly 9:16 (a multiple of 9 x 16 points) that fits `usable` (SDL display
// coordinates), centred in it. An area too small for the smallest such window gives it anyway.
PixelBox FitPortraitWindow(const PixelBox& usable);

// Whether a remembered window size still makes sense on this display: positive, no larger than the
// usable area.
bool WindowSizeFits(int width, int height, const PixelBox& usable);

// The same size centred in `usable`.
PixelBox CentreIn(int width, int height, const PixelBox& usable);

// The 9:16 picture inside a `width` x `height` drawable, centred, in pixels from its bottom-left
// corner. A drawable within a pixel of 9:16 is used whole (no one-pixel bars from rounding).
PixelBox LetterboxPicture(int width, int height);

}  // namespace sb
