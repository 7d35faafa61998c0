/*
 * Draws a UI list in few calls by sampling pictures from two atlases, one RGBA and one alpha only,
 * and giving those that find no place a texture of their own. Draw first resolves the commands
 * into runs and rewrites a copy of the vertices to atlas coordinates, then uploads that copy and
 * joins neighbouring runs into single calls, keeping list order so overlaps come out as listed.
 * Picture uploads and atlas growth happen in the first step, so the atlases are bound in the
 * second. Init has to succeed before Draw, and Sync frees what the registry has released.
 */
#include "backends/desktop/GlUiPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "backends/desktop/DrawStats.h"
#include "backends/desktop/ShaderSources.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTextureRegistry.h"

namespace sb {

// RGBA layers are numbered 0 to 15 and alpha layers from 16, so one vertex attribute names both
// atlas and layer. The shaders hold the same number in their text, where the compiler cannot
// compare it with this constant.
static_assert(GlUiPass::kAlphaLayers == 16,
              "the UI fragment shaders take layers from 16 up as the alpha atlas's");

GlUiPass::~GlUiPass() {
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlUiPass::Init(GlslDialect dialect) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, dialect) ||
        !atlasProgram_.Build("ui atlas", shaders::kUiVertex, shaders::kUiAtlasFragment, dialect) ||
        !alphaProgram_.Build("ui alpha atlas", shaders::kUiVertex, shaders::kUiAlphaAtlasFragment, dialect))
        return false;
    alphaTargetSize_ = alphaProgram_.Uniform("uTargetSize");
    alphaOnlyTexture_ = alphaProgram_.Uniform("uAlphaAtlas");
    atlasTargetSize_ = atlasProgram_.Uniform("uTargetSize");
    atlasOnlyTexture_ = atlasProgram_.Uniform("uAtlas");
    targetSize_ = program_.Uniform("uTargetSize");
    texture_ = program_.Uniform("uTexture");
    atlasTexture_ = program_.Uniform("uAtlas");
    alphaAtlasTexture_ = program_.Uniform("uAlphaAtlas");
    alphaTexture_ = program_.Uniform("uAlphaTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, layer)));
    // The vertex array records this binding, so Draw gets the index buffer by binding vao_ alone;
    // unbinding the buffer before the vertex array would erase it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    released_.reserve(16);
    runs_.reserve(64);
    vertices_.reserve(4096);
    return true;
}

void GlUiPass::Sync(UiTextureRegistry& textures) {
    released_.clear();
    textures.TakeReleased(released_);
    for (uint32_t id : released_) {
        // The id alone does not tell where the picture went, so both atlases and the separate
        // textures are tried; Release ignores ids it does not hold.
        atlas_.Release(id);
        alphaAtlas_.Release(id);
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
}

const GlUiPass::GpuTexture* GlUiPass::Texture(uint32_t id, const UiTexture& picture, DrawStats& stats) {
    auto [it, added] = textures_.try_emplace(id);
    GpuTexture& t = it->second;
    if (added) glGenTextures(1, &t.id);
    // The whole image is specified again under the same texture name, so a new size or format
    // needs no other handling.
    if (added || t.version != picture.Version()) {
        t.alphaOnly = picture.Format() == UiPixelFormat::Alpha8;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows are stored bottom row first, as OpenGL expects.
        if (t.alphaOnly)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, picture.Width(), picture.Height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, picture.Pixels().data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.Width(), picture.Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, picture.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = picture.Version();
        ++stats.bufferUploads;
    }
    return &t;
}

void GlUiPass::Draw(const UiDrawList& list, UiTextureRegistry& textures, const PixelBox& target,
                    DrawStats& stats) {
    if (list.commands.empty() || list.vertices.empty()) return;

    // Resolve every command and move its vertices' texture coordinates into the atlas.
    runs_.clear();
    // The list is const, so coordinates are rewritten in a copy; layer -1 marks a vertex no atlas
    // has claimed yet.
    vertices_.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const UiVertex& s = list.vertices[i];
        vertices_[i] = Vertex{s.x, s.y, s.u, s.v, -1.0f, s.r, s.g, s.b, s.a};
    }
    for (const UiDrawCommand& c : list.commands) {
        // Adding in size_t keeps a huge firstIndex from wrapping past the check; a command
        // reaching beyond the index list is dropped whole.
        if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > list.indices.size()) continue;
        uint32_t id = c.texture;
        const UiTexture* picture = textures.Find(id);
        if (!picture) {
            // An id the registry no longer knows draws as untextured rather than not at all.
            id = UiTextureRegistry::kWhiteTexture;
            picture = textures.Find(id);
            if (!picture) continue;
        }
        const bool alpha = picture->Format() == UiPixelFormat::Alpha8;
        GlUiAtlas& atlas = alpha ? alphaAtlas_ : atlas_;
        // The place points into an unordered_map, whose elements do not move when later commands
        // add entries, so it stays valid until that entry is released.
        Run run{c.firstIndex, c.indexCount, atlas.Find(id, *picture, textures, stats), nullptr, alpha};
        if (!run.place) {
            run.own = Texture(id, *picture, stats);
            runs_.push_back(run);
            continue;
        }
        const GlUiAtlas::Place& p = *run.place;
        // The vertices are handled as one block from the lowest to the highest index, which takes
        // for granted that a command's vertices lie together in the list.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
            lo = std::min(lo, list.indices[k]);
            hi = std::max(hi, list.indices[k]);
        }
        hi = std::min<uint32_t>(hi, uint32_t(vertices_.size() - 1));
        for (uint32_t k = lo; k <= hi && k < vertices_.size(); ++k) {
            Vertex& v = vertices_[k];
            if (v.layer >= 0) continue;  // shared with an earlier command: already placed
            v.u = p.u0 + v.u * p.du;
            v.v = p.v0 + v.v * p.dv;
            // Layer 2 of the alpha atlas is stored as 18, layer 2 of the RGBA atlas as 2.
            v.layer = float(alpha ? kAlphaLayers + p.layer : p.layer);
        }
        runs_.push_back(run);
    }
    if (runs_.empty()) return;

    glViewport(target.x, target.y, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so the target's alpha gathers coverage: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(targetSize_, float(target.width), float(target.height));
    GlProgram::Set(texture_, 0);
    GlProgram::Set(atlasTexture_, 1);
    GlProgram::Set(alphaAtlasTexture_, 2);
    atlasProgram_.Use();
    glUniform2f(atlasTargetSize_, float(target.width), float(target.height));
    GlProgram::Set(atlasOnlyTexture_, 1);
    alphaProgram_.Use();
    glUniform2f(alphaTargetSize_, float(target.width), float(target.height));
    GlProgram::Set(alphaOnlyTexture_, 2);
    const GlProgram* inUse = &alphaProgram_;
    glActiveTexture(GL_TEXTURE1);
    // Resolving may have grown an atlas and replaced its texture, so the names are read only now.
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_.Texture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, alphaAtlas_.Texture());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    int alphaOnly = -1;
    const GpuTexture* bound = nullptr;
    for (size_t i = 0; i < runs_.size();) {
        // One call for the longest stretch of consecutive runs that needs at most one texture of its own
        // and one of the atlases (a call of one atlas alone needs no branch in its shader).
        const GpuTexture* own = runs_[i].own;
        // -1 means no atlas yet, 0 the RGBA one and 1 the alpha one; a later run in the stretch
        // may still settle it.
        int atlasKind = runs_[i].place ? int(runs_[i].alpha) : -1;
        uint32_t count = runs_[i].indexCount;
        size_t end = i + 1;
        // Three adjoining runs of 6 indices, RGBA atlas, own texture, RGBA atlas, become one call
        // of 18; an alpha atlas run or a different own texture after them starts the next call.
        for (; end < runs_.size(); ++end) {
            const Run& next = runs_[end];
            // One call draws one unbroken range of indices, so a dropped command between two runs
            // ends the stretch.
            if (next.firstIndex != runs_[i].firstIndex + count) break;
            if (next.own && own && next.own != own) break;
            if (next.place && atlasKind >= 0 && int(next.alpha) != atlasKind) break;
            if (next.own) own = next.own;
            if (next.place) atlasKind = int(next.alpha);
            count += next.indexCount;
        }
        // Only program_ has a sampler for an own texture beside those for the atlases, so one such
        // run puts the whole stretch on it.
        const GlProgram* wanted = own ? &program_ : atlasKind == 1 ? &alphaProgram_ : &atlasProgram_;
        if (wanted != inUse) {
            inUse = wanted;
            inUse->Use();
        }
        if (own && own != bound) {
            bound = own;
            glBindTexture(GL_TEXTURE_2D, own->id);
            if (int(own->alphaOnly) != alphaOnly) {
                alphaOnly = int(own->alphaOnly);
                // A set own means program_ is current, which this uniform write needs; alphaOnly
                // remembers the value last written, and its initial -1 forces the first write.
                GlProgram::Set(alphaTexture_, own->alphaOnly ? 1.0f : 0.0f);
            }
        }
        // The last argument is a byte offset into the index buffer: first index 12 becomes 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(runs_[i].firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
        i = end;
    }
    stats.uiQuads += static_cast<int>(list.QuadCount());
    // Depth testing and face culling stay off, so a later pass that needs them has to enable them
    // itself.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace sb
