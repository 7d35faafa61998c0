// A sprite: a rectangle of a UI texture, its native size in canvas units and an optional nine-slice
// border (pixels kept unstretched at each edge, so a rounded panel keeps its corners at any size).
// Sprites are immutable and shared by every image that shows them.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiTexture.h"

namespace sb {

// Border widths in texture pixels: left, bottom, right, top.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    // The whole texture. pixelsPerUnit: texture pixels per canvas unit (1: a 200-pixel sprite is 200 units).
    Sprite(UiTexturePtr texture, std::string name = {}, SpriteBorder border = {}, float pixelsPerUnit = 1.0f);
    // A rectangle of the texture, in pixels from its bottom-left corner (clamped into the texture).
    Sprite(UiTexturePtr texture, Rect pixelRect, std::string name = {}, SpriteBorder border = {},
           float pixelsPerUnit = 1.0f);

    const UiTexturePtr& Texture() const { return texture_; }
    const std::string& Name() const { return name_; }
    Rect PixelRect() const { return rect_; }
    // Texture coordinates (0..1) of the rectangle.
    Rect UvRect() const;
    // Size in canvas units: pixel size / pixels per unit.
    Vector2 NativeSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    const SpriteBorder& Border() const { return border_; }
    // The border in canvas units.
    SpriteBorder BorderUnits() const;
    float PixelsPerUnit() const { return pixelsPerUnit_; }

private:
    UiTexturePtr texture_;
    Rect rect_;
    std::string name_;
    SpriteBorder border_;
    float pixelsPerUnit_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace sb
