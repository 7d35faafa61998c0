/*
 * Fills the part of the framebuffer outside the picture with a darkened sky gradient. Init must
 * succeed before Draw, which reads its two colours from the world's current skybox on each call,
 * so a new sky shows at the next draw. Draw leaves the viewport on the whole framebuffer with
 * depth test, blending and culling off, so passes after it must set what they need.
 */
#include "backends/desktop/GlWindowBars.h"

#include <epoxy/gl.h>

#include "backends/desktop/ShaderSources.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace sb {
namespace {

Color Dimmed(Color c) {
    return {c.r * GlWindowBars::kDim, c.g * GlWindowBars::kDim, c.b * GlWindowBars::kDim, 1};
}

}  // namespace

GlWindowBars::~GlWindowBars() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlWindowBars::Init(GlslDialect dialect) {
    // The sky's own gradient program: a full-viewport triangle, the colour per vertex.
    if (!program_.Build("window bars", shaders::kSkyVertex, shaders::kSkyFragment, dialect)) return false;
    top_ = program_.Uniform("uTop");
    bottom_ = program_.Uniform("uBottom");
    // A core profile draws nothing without a bound vertex array, so this one exists although no
    // attribute is ever set on it.
    glGenVertexArrays(1, &vao_);
    return true;
}

void GlWindowBars::Draw(World& world, const PixelBox& picture, int targetWidth, int targetHeight,
                        DrawStats& stats) {
    if (picture.width >= targetWidth && picture.height >= targetHeight) return;
    const RenderSettings* settings = world.Service<RenderSettings>();
    const Material* sky = settings && settings->Skybox() ? settings->Skybox().get() : nullptr;
    if (!sky || !sky->HasColor("_Color1")) return;
    const Color top = sky->GetColor("_Color1");
    // A sky with one colour gives flat bars instead of a gradient.
    const Color bottom = sky->HasColor("_Color2") ? sky->GetColor("_Color2") : top;
    // The gradient runs over the whole framebuffer, as it does over the picture's height.
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    program_.Use();
    GlProgram::Set(top_, Dimmed(top));
    GlProgram::Set(bottom_, Dimmed(bottom));
    glBindVertexArray(vao_);
    // Two bars: left and right of the picture, or below and above it.
    const bool sideBySide = picture.width < targetWidth;
    // A 608 x 1080 picture at x = 656 in a 1920 x 1080 target gives bars 656 wide at x = 0 and x =
    // 1264.
    const PixelBox bars[2] = {
        sideBySide ? PixelBox{0, 0, picture.x, targetHeight} : PixelBox{0, 0, targetWidth, picture.y},
        sideBySide
            ? PixelBox{picture.x + picture.width, 0, targetWidth - picture.x - picture.width, targetHeight}
            : PixelBox{0, picture.y + picture.height, targetWidth,
                       targetHeight - picture.y - picture.height}};
    for (const PixelBox& bar : bars) {
        // glScissor rejects negative sizes, and an empty bar would only cost a draw call.
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sb
