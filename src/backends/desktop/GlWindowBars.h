// The bars beside the game's 9:16 picture in a window of another shape: the scene's sky, dimmed, drawn
// over the bars only, so the picture sits in its own colours instead of between black strips. Without a
// sky (the loading scene, a bare test world) the bars stay as the frame's clear left them. Needs a
// current GL context for its whole life.
#pragma once
#include "backends/desktop/DrawStats.h"
#include "backends/desktop/GlProgram.h"
#include "backends/desktop/PortraitLayout.h"

namespace sb {

class World;

class GlWindowBars {
public:
    // How much of the sky's colour the bars keep.
    static constexpr float kDim = 0.4f;

    GlWindowBars() = default;
    ~GlWindowBars();
    GlWindowBars(const GlWindowBars&) = delete;
    GlWindowBars& operator=(const GlWindowBars&) = delete;

    bool Init(GlslDialect dialect);
    // Draws the bars of a `targetWidth` x `targetHeight` framebuffer around `picture` (pixels from the
    // bottom-left corner). Leaves the scissor test off.
    void Draw(World& world, const PixelBox& picture, int targetWidth, int targetHeight, DrawStats& stats);

private:
    GlProgram program_;
    int top_ = -1, bottom_ = -1;
    unsigned vao_ = 0;
};

}  // namespace sb
