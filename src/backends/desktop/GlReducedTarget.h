// An offscreen picture at a fraction of a camera's viewport (a colour texture with a depth buffer of
// its own) for the soft, blended layers whose fill would otherwise dominate a software rasteriser's
// frame: they are drawn into it at a fraction of the pixels and composited over the full picture once.
// It keeps its GL objects between frames and only rebuilds them when the viewport's size changes.
#pragma once
#include <cstdint>

namespace sb {

class GlReducedTarget {
public:
    GlReducedTarget() = default;
    ~GlReducedTarget();
    GlReducedTarget(const GlReducedTarget&) = delete;
    GlReducedTarget& operator=(const GlReducedTarget&) = delete;

    // Sizes the target for a viewport of `width` x `height` pixels divided by `divisor` (rounded up);
    // false when the driver refuses the framebuffer (the caller then draws at full size).
    bool Ensure(int width, int height, int divisor);
    // Binds its framebuffer for drawing; the viewport is the caller's.
    void Bind() const;
    uint32_t ColorTexture() const { return color_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();
    uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool complete_ = false;
};

}  // namespace sb
