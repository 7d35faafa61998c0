#include "backends/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

constexpr int64_t kSweepInterval = 300;  // frames between frees of GPU copies nothing uses any more

}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(GlslDialect dialect) {
    if (!scene_.Init(dialect) || !ui_.Init(dialect)) return false;
    cameras_.reserve(8);
    overlays_.reserve(8);
    lists_.reserve(16);
    listDrawn_.reserve(16);
    return true;
}

void GlRenderer::DrawCanvasesOf(const Camera* camera, UiSystem& ui, const PixelBox& picture) {
    for (size_t i = 0; i < listDrawn_.size(); ++i) {
        if (listDrawn_[i]) continue;
        const UiDrawList& list = lists_[i];
        const Camera* own = list.cameraSpace ? list.camera.Get() : nullptr;
        if (own != camera) continue;
        ui_.Draw(list, ui.Textures(), picture, stats_);
        listDrawn_[i] = true;
    }
}

void GlRenderer::Render(World& world, int width, int height) {
    Render(world, PixelBox{0, 0, width, height}, width, height);
}

void GlRenderer::Render(World& world, const PixelBox& picture, int targetWidth, int targetHeight) {
    stats_ = DrawStats{};
    const int width = picture.width, height = picture.height;

    cameras_.clear();
    if (const RenderRegistry* registry = world.Service<RenderRegistry>())
        for (Camera* c : registry->Cameras())
            if (c->Role() == CameraRole::Base && c->IsActiveAndEnabled()) cameras_.push_back(c);
    // By depth, keeping the registry's order among equals (an insertion sort: a handful of cameras,
    // and unlike std::stable_sort it never asks for a buffer).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->Depth() < cameras_[j - 1]->Depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // The UI's lists for this screen size, built before any camera draws.
    // (The lists keep their buffers from frame to frame; the builder resizes them to the canvases.)
    UiSystem* ui = (leftOut_ & Bit(FramePart::Ui)) ? nullptr : world.Service<UiSystem>();
    if (ui) {
        ui->Renderer().Build(width, height, lists_);
        ui_.Sync(ui->Textures());
    }
    listDrawn_.assign(ui ? lists_.size() : 0, false);

    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // Where the first camera's sky will cover the whole framebuffer, clearing its colour first is a
    // pass over every pixel that nothing sees (a software rasteriser pays it in full).
    const bool skyCovers = picture.x == 0 && picture.y == 0 && width == targetWidth &&
                           height == targetHeight && !cameras_.empty() &&
                           scene_.SkyCoversPicture(world, *cameras_.front(), picture);
    glClear(skyCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.DrawWindowBars(world, picture, targetWidth, targetHeight, stats_);

    for (Camera* base : cameras_) {
        scene_.DrawCamera(world, *base, picture, false, stats_);
        if (ui) DrawCanvasesOf(base, *ui, picture);
        base->StackCameras(overlays_);
        for (Camera* overlay : overlays_) {
            if (!overlay->IsActiveAndEnabled()) continue;
            scene_.DrawCamera(world, *overlay, picture, true, stats_);
            if (ui) DrawCanvasesOf(overlay, *ui, picture);
        }
    }
    // Screen-overlay canvases, and camera-space ones whose camera drew nothing this frame.
    if (ui)
        for (size_t i = 0; i < listDrawn_.size(); ++i)
            if (!listDrawn_[i]) {
                ui_.Draw(lists_[i], ui->Textures(), picture, stats_);
                listDrawn_[i] = true;
            }

    if (++frames_ % kSweepInterval == 0) scene_.Sweep();
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    const size_t row = size_t(width) * 4;
    rgba.resize(row * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // A screenshot is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // OpenGL reads the bottom row first; pictures start at the top.
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

}  // namespace sb
