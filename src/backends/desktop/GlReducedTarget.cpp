/*
 * Builds and replaces the texture, depth renderbuffer and framebuffer of one offscreen target.
 * Ensure has to succeed before Bind is of use: with nothing built the id is 0, and Bind would
 * select the default framebuffer. A size the driver refused is remembered like a good one, so
 * asking for it again returns false without another rebuild or warning.
 */
#include "backends/desktop/GlReducedTarget.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace sb {

GlReducedTarget::~GlReducedTarget() {
    Release();
}

void GlReducedTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
    complete_ = false;
}

bool GlReducedTarget::Ensure(int width, int height, int divisor) {
    // Rounding up keeps the last partial block: 1081 pixels with a divisor of 2 give 541. The
    // divisor must not be 0.
    const int w = (width + divisor - 1) / divisor, h = (height + divisor - 1) / divisor;
    if (w <= 0 || h <= 0) return false;
    if (framebuffer_ && w == width_ && h == height_) return complete_;
    Release();
    width_ = w;
    height_ = h;
    GLint previous = 0;
    // The caller may be in the middle of drawing elsewhere, so its draw framebuffer is noted here
    // and bound again after the build.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete_)
        Log::Warning(
            "renderer: the reduced-size framebuffer is incomplete; soft particles drawn at full size");
    return complete_;
}

void GlReducedTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace sb
