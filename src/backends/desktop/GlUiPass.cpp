#include "backends/desktop/GlUiPass.h"

#include <epoxy/gl.h>

#include "backends/desktop/DrawStats.h"
#include "backends/desktop/ShaderSources.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTextureRegistry.h"

namespace sb {

GlUiPass::~GlUiPass() {
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlUiPass::Init(GlslDialect dialect) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, dialect)) return false;
    targetSize_ = program_.Uniform("uTargetSize");
    texture_ = program_.Uniform("uTexture");
    alphaTexture_ = program_.Uniform("uAlphaTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    released_.reserve(16);
    return true;
}

void GlUiPass::Sync(UiTextureRegistry& textures) {
    released_.clear();
    textures.TakeReleased(released_);
    for (uint32_t id : released_) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
}

const GlUiPass::GpuTexture* GlUiPass::Texture(uint32_t id, UiTextureRegistry& registry, DrawStats& stats) {
    const UiTexture* picture = registry.Find(id);
    if (!picture) {
        // An id the registry no longer knows draws as untextured rather than not at all.
        id = UiTextureRegistry::kWhiteTexture;
        picture = registry.Find(id);
        if (!picture) return nullptr;
    }
    auto [it, added] = textures_.try_emplace(id);
    GpuTexture& t = it->second;
    if (added) glGenTextures(1, &t.id);
    if (added || t.version != picture->Version()) {
        t.alphaOnly = picture->Format() == UiPixelFormat::Alpha8;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows are stored bottom row first, as OpenGL expects.
        if (t.alphaOnly)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, picture->Width(), picture->Height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, picture->Pixels().data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Width(), picture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, picture->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = picture->Version();
        ++stats.bufferUploads;
    }
    return &t;
}

void GlUiPass::Draw(const UiDrawList& list, UiTextureRegistry& textures, const PixelBox& target,
                    DrawStats& stats) {
    if (list.commands.empty() || list.vertices.empty()) return;
    const int width = target.width, height = target.height;
    glViewport(target.x, target.y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(targetSize_, float(width), float(height));
    GlProgram::Set(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    int alphaOnly = -1;
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > list.indices.size()) continue;
        const GpuTexture* t = Texture(c.texture, textures, stats);
        if (!t) continue;
        glBindTexture(GL_TEXTURE_2D, t->id);
        if (int(t->alphaOnly) != alphaOnly) {
            alphaOnly = int(t->alphaOnly);
            GlProgram::Set(alphaTexture_, t->alphaOnly ? 1.0f : 0.0f);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += c.indexCount / 3;
    }
    stats.uiQuads += static_cast<int>(list.QuadCount());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace sb
