// Draws one frame of a world with OpenGL: every enabled base camera by depth (its 3D pass, then the
// camera-space canvases on it), each followed by the overlay cameras of its stack (their 3D pass and
// their canvases), then the screen-overlay canvases on top; canvases keep the UI's sorting order
// within each of those steps. Counts what the frame cost (DrawStats) and reads the finished picture
// back for screenshots. Needs a current GL context for its whole life.
#pragma once
#include <cstdint>
#include <vector>

#include "backends/desktop/DrawStats.h"
#include "backends/desktop/GlScenePass.h"
#include "backends/desktop/GlUiPass.h"
#include "platform/ui/UiDrawList.h"

namespace sb {

class Camera;
class UiSystem;
class World;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds programs and buffers; false (logged) when the driver refuses them.
    bool Init(GlslDialect dialect = GlslDialect::Desktop330);
    void SetFog(const FogSettings& fog) { scene_.SetFog(fog); }
    // FramePart bits of what to leave out of every frame: a benchmark's switch for what each part costs.
    void SetLeftOut(uint32_t parts) {
        leftOut_ = parts;
        scene_.SetLeftOut(parts);
    }

    // Draws the frame into the whole bound framebuffer of `width` x `height` pixels.
    void Render(World& world, int width, int height);
    // Draws the frame into `picture` of a `targetWidth` x `targetHeight` framebuffer (pixels from its
    // bottom-left corner), the rest the scene's sky dimmed (GlScenePass::DrawWindowBars) or black: the
    // letterboxed game in a window of another shape.
    void Render(World& world, const PixelBox& picture, int targetWidth, int targetHeight);
    const DrawStats& LastFrame() const { return stats_; }
    // The next `count` states of the scene pass's warm-up (GlScenePass::WarmUp), drawn into a corner of
    // `picture` before this frame's Render, whose clear (or sky) covers them; false once all are drawn.
    bool WarmUp(const PixelBox& picture, int count) { return scene_.WarmUp(picture, count); }

    // The frame just drawn (before the buffers are swapped), RGBA with full alpha, top row first.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

private:
    void DrawCanvasesOf(const Camera* camera, UiSystem& ui, const PixelBox& picture);

    GlScenePass scene_;
    GlUiPass ui_;
    DrawStats stats_;
    uint32_t leftOut_ = 0;
    int64_t frames_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> overlays_;
    std::vector<UiDrawList> lists_;
    std::vector<bool> listDrawn_;
};

}  // namespace sb
