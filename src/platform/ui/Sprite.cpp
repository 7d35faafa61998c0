/*
 * Cuts a pixel rectangle out of a texture and converts it, with its border, to texture coordinates
 * and canvas units. The constructors fit all input into range once, so the getters divide without
 * further checks.
 */
#include "platform/ui/Sprite.h"

namespace sb {

namespace {
float SafePpu(float ppu) {
    // A NaN fails the comparison and also becomes 1, as do zero and negative values.
    return ppu > 1e-4f && std::isfinite(ppu) ? ppu : 1.0f;
}
}  // namespace

// The texture is copied, not moved, into the other constructor: argument order is unspecified, and
// a move could empty it before its size is read.
Sprite::Sprite(UiTexturePtr texture, std::string name, SpriteBorder border, float pixelsPerUnit)
    : Sprite(texture,
             Rect{0, 0, texture ? float(texture->Width()) : 1.0f, texture ? float(texture->Height()) : 1.0f},
             std::move(name), border, pixelsPerUnit) {}

Sprite::Sprite(UiTexturePtr texture, Rect pixelRect, std::string name, SpriteBorder border,
               float pixelsPerUnit)
    : texture_(std::move(texture)),
      name_(std::move(name)),
      border_(border),
      pixelsPerUnit_(SafePpu(pixelsPerUnit)) {
    const float tw = texture_ ? float(texture_->Width()) : 1.0f;
    const float th = texture_ ? float(texture_->Height()) : 1.0f;
    const float x0 = Clamp(pixelRect.x, 0, tw), y0 = Clamp(pixelRect.y, 0, th);
    // Using x0 and y0 as lower limits turns a negative size into 0. On a 64-pixel width, x 50 with
    // width 30 leaves 14.
    const float x1 = Clamp(pixelRect.x + pixelRect.width, x0, tw),
                y1 = Clamp(pixelRect.y + pixelRect.height, y0, th);
    rect_ = Rect{x0, y0, x1 - x0, y1 - y0};
    // A border can never be wider than the sprite.
    border_.left = Clamp(border_.left, 0, rect_.width);
    // Left and bottom take precedence: at width 20, borders of 15 and 10 become 15 and 5.
    border_.right = Clamp(border_.right, 0, rect_.width - border_.left);
    border_.bottom = Clamp(border_.bottom, 0, rect_.height);
    border_.top = Clamp(border_.top, 0, rect_.height - border_.bottom);
}

Rect Sprite::UvRect() const {
    const float tw = texture_ ? float(texture_->Width()) : 1.0f;
    const float th = texture_ ? float(texture_->Height()) : 1.0f;
    return Rect{rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

SpriteBorder Sprite::BorderUnits() const {
    return {border_.left / pixelsPerUnit_, border_.bottom / pixelsPerUnit_, border_.right / pixelsPerUnit_,
            border_.top / pixelsPerUnit_};
}

}  // namespace sb
