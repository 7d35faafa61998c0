/*
 * Draws a camera's 3D pass with OpenGL. DrawCamera is the frame's path: BeginCamera gathers what
 * the camera sees into sorted lists and uploads their matrices and the particle billboards, then
 * the background is cleared or painted, and opaque surfaces, blended surfaces, soft particle
 * layers and sprites follow in that order. The lists, the instance buffer and the fog colours are
 * members that one step fills and a later one reads, so the steps cannot be reordered freely.
 * WarmUp sends a small built-in scene through the same draw functions ahead of the game's frames,
 * overwriting those members, so it has to run outside a camera's pass. Init must have succeeded
 * first, and the GL context must be current throughout.
 */
#include "backends/desktop/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/desktop/DrawStats.h"
#include "backends/desktop/ShaderSources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sb {
namespace {

constexpr size_t kFloatsPerMatrix = 16;
constexpr size_t kFloatsPerParticleVertex = 9;  // position 3, uv 2, colour 4
// Textured particle systems whose billboards average at least this height on screen are soft, large
// layers (the horizon haze): laid into the soft layers' grid, one pass of vertex colours over the
// picture instead of a texel fetch and a blend per pixel of every billboard (their textures are soft,
// so a grid of cells does not show). Small sprites (motes, sparks) are drawn as billboards, where their
// edges show.
constexpr float kSoftLayerMinPixels = 48;
// The soft layers' grid: its cells' side in pixels of the viewport. A billboard of the haze is a hundred
// pixels or more across, so it is sampled at six corners or more each way; a finer grid has as many
// more triangles for the rasteriser to set up.
constexpr int kSoftLayerCell = 24;
// A corner whose colour and cover stay under this changes no 8-bit channel of the picture (its share
// rounds away over any background), so cells with only such corners are not drawn: the fading ends of
// the haze's billboards and the corners of their soft textures.
constexpr float kSoftLayerMinShown = 0.4f / 255.0f;

// A texture's pixels as the soft layers' grid samples them (none: not a picture it can use).
SoftLayerGrid::Picture GridPicture(const Material* m) {
    // An unset picture is the answer when there is no material or no texture. A wrap mode other
    // than Repeat is passed on as not repeating.
    SoftLayerGrid::Picture p;
    if (!m || !m->MainTexture()) return p;
    const Texture& t = *m->MainTexture();
    p.rgba = t.Pixels();
    p.width = t.Width();
    p.height = t.Height();
    p.repeat = t.Wrap() == TextureWrap::Repeat;
    return p;
}

// Decides which list Collect puts a surface in: these two kinds are drawn far to near after the
// opaque ones. The remaining kinds, a sky gradient put on a mesh included, count as opaque.
bool Blended(ShaderKind k) {
    return k == ShaderKind::Transparent || k == ShaderKind::Additive;
}

// The main colour wins, then a gradient material's first colour. White comes last because it is
// multiplied with the particle's colour in BuildSoftLayers and leaves that as it is.
Color SurfaceColor(const Material& m) {
    if (m.HasColor(Material::kMainColor)) return m.MainColor();
    if (m.Kind() == ShaderKind::SkyGradient && m.HasColor("_Color1")) return m.GetColor("_Color1");
    return Color::White();
}

// The scene's sky material, if it has one.
const Material* SkyOf(World& world) {
    const RenderSettings* settings = world.Service<RenderSettings>();
    return settings && settings->Skybox() ? settings->Skybox().get() : nullptr;
}

// The sky's gradient: its two colours, or its surface colour at both ends.
void SkyGradient(const Material& sky, Color& top, Color& bottom) {
    top = sky.HasColor("_Color1") ? sky.GetColor("_Color1") : SurfaceColor(sky);
    // Without a second colour the lower end repeats the top, wherever that came from, so the sky
    // is one flat colour.
    bottom = sky.HasColor("_Color2") ? sky.GetColor("_Color2") : top;
}

// Scales the three colour channels but sets alpha to 1 instead of scaling it, so the bars leave
// full alpha in the framebuffer.
Color Dimmed(Color c, float dim) {
    return {c.r * dim, c.g * dim, c.b * dim, 1};
}

// Determinant of the upper-left 3x3 part, so a translation has no influence. A negative result
// means the transform mirrors: a scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and is a
// plain half turn.
float Determinant3(const Matrix4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// Compares what an instanced draw shares between its instances. The model matrix is left out
// because it comes per instance, and `mirrored` is in because the front face is set once per draw.
// DrawItems joins neighbours only, so the sort has to bring equal items together.
bool SameBatch(const auto& a, const auto& b) {
    return a.mesh == b.mesh && a.material == b.material && a.texture == b.texture &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.mirrored == b.mirrored;
}

// The states WarmUp draws under, one entry each: what a frame of the game can draw, with the kinds of
// texture its materials have (bilinear, repeating or clamped, or none). A point-filtered texture, which
// no shipped material has, compiles when it is first drawn.
enum class WarmPass : uint8_t { Sky, Mesh, Particle, SoftGrid };
struct WarmState {
    WarmPass pass;
    ShaderKind kind;
    int texture;  // index into the warm-up's textures; 2: none
};
// WarmUp draws the entries in this order and may stop between two of them until its next call. A
// Mesh entry must not use SkyGradient: DrawWarmState has no material for that kind, and its mesh
// draw reads the material's texture. Texture 0 repeats and texture 1 clamps.
constexpr WarmState kWarmStates[] = {
    {WarmPass::Sky, ShaderKind::SkyGradient, 2},
    {WarmPass::Mesh, ShaderKind::Lit, 0},
    {WarmPass::Mesh, ShaderKind::Lit, 1},
    {WarmPass::Mesh, ShaderKind::Lit, 2},
    {WarmPass::Particle, ShaderKind::Transparent, 1},
    {WarmPass::SoftGrid, ShaderKind::Unlit, 2},
    {WarmPass::Mesh, ShaderKind::Additive, 1},
    {WarmPass::Mesh, ShaderKind::Transparent, 0},
    {WarmPass::Mesh, ShaderKind::Transparent, 1},
    {WarmPass::Mesh, ShaderKind::Transparent, 2},
    {WarmPass::Mesh, ShaderKind::Additive, 0},
    {WarmPass::Mesh, ShaderKind::Additive, 2},
    {WarmPass::Mesh, ShaderKind::Unlit, 0},
    {WarmPass::Mesh, ShaderKind::Unlit, 1},
    {WarmPass::Mesh, ShaderKind::Unlit, 2},
    {WarmPass::Particle, ShaderKind::Additive, 0},
    {WarmPass::Particle, ShaderKind::Additive, 1},
    {WarmPass::Particle, ShaderKind::Additive, 2},
    {WarmPass::Particle, ShaderKind::Transparent, 0},
    {WarmPass::Particle, ShaderKind::Transparent, 2},
};
constexpr int kWarmStateCount = int(std::size(kWarmStates));

// A renderer that is not skinned is cast to MeshRenderer without a check, so another RendererKind
// in the registry needs its own branch here. Null, for a renderer without a filter, makes Collect
// skip it.
MeshPtr SharedMeshOf(const Renderer& r) {
    if (r.Kind() == RendererKind::SkinnedMesh) return static_cast<const SkinnedMeshRenderer&>(r).SharedMesh();
    const MeshFilter* filter = static_cast<const MeshRenderer&>(r).Filter();
    return filter ? filter->GetMesh() : nullptr;
}

}  // namespace

// The context that Init made these objects in must still be current. The ids are tested because
// Init can return before it creates them.
GlScenePass::~GlScenePass() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
    if (gridVao_) glDeleteVertexArrays(1, &gridVao_);
    if (gridBuffer_) glDeleteBuffers(1, &gridBuffer_);
    if (gridIndices_) glDeleteBuffers(1, &gridIndices_);
}

// Stops at the first program that fails to build. Buffers and vertex arrays are made after the
// last program is built, so a failure leaves none of them behind.
bool GlScenePass::Init(GlslDialect dialect) {
    if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kVertexColorFragment, dialect) ||
        !softGrid_.Build("soft layers", shaders::kSoftGridVertex, shaders::kVertexColorFragment, dialect) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, dialect))
        return false;
    for (int i = 0; i < kMeshPrograms; ++i) {
        const bool lit = MeshLit(i), textured = MeshTextured(i);
        // The mesh programs are variants of one source. The same defines go in front of the vertex
        // and the fragment text, so that both stages agree on what they pass to each other.
        const std::string defines =
            std::string(lit ? shaders::kMeshLitDefine : "") + (textured ? shaders::kMeshTexturedDefine : "");
        // Indexed by program: 0 lit and textured, 1 lit, 2 textured, 3 neither. The order has to
        // follow MeshLit and MeshTextured.
        const char* names[] = {"lit textured mesh", "lit mesh", "textured mesh", "unlit mesh"};
        if (!mesh_[i].Build(names[i], defines + shaders::kMeshVertex, defines + shaders::kMeshFragment,
                            dialect))
            return false;
    }
    skyTop_ = sky_.Uniform("uTop");
    skyBottom_ = sky_.Uniform("uBottom");
    // Locations belong to a program, so each variant gets its own set. The initialisers are
    // positional and must keep the order of the MeshUniforms fields; the particle uniforms below
    // work the same way.
    for (int i = 0; i < kMeshPrograms; ++i)
        mu_[i] = {mesh_[i].Uniform("uViewProjection"), mesh_[i].Uniform("uTextureTransform"),
                  mesh_[i].Uniform("uTexture"),        mesh_[i].Uniform("uColor"),
                  mesh_[i].Uniform("uAdditive"),       mesh_[i].Uniform("uLightDirection"),
                  mesh_[i].Uniform("uLightColor"),     mesh_[i].Uniform("uAmbient"),
                  mesh_[i].Uniform("uCameraPosition"), mesh_[i].Uniform("uFogColor"),
                  mesh_[i].Uniform("uFogRange")};
    pu_ = {particle_.Uniform("uViewProjection"), particle_.Uniform("uTexture"),
           particle_.Uniform("uColor"),          particle_.Uniform("uAdditive"),
           particle_.Uniform("uCameraPosition"), particle_.Uniform("uFogColor"),
           particle_.Uniform("uFogRange")};

    // The sky's triangle is drawn without vertex attributes, but a core profile still wants a
    // vertex array bound for the draw, hence an empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so the buffer is bound before
    // the pointers are set. Later uploads refill the same buffer object, and the layout recorded
    // here stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A vertex is 9 floats, 36 bytes: position at byte 0, uv at 12, colour at 20. BuildParticles
    // and DrawWarmState write their vertices in this order.
    const GLsizei stride = kFloatsPerParticleVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glGenVertexArrays(1, &gridVao_);
    glGenBuffers(1, &gridBuffer_);
    glGenBuffers(1, &gridIndices_);
    glBindVertexArray(gridVao_);
    glBindBuffer(GL_ARRAY_BUFFER, gridBuffer_);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // gridVao_ is bound. DrawSoftLayers relies on this: it binds gridVao_ and uploads indices
    // without binding gridIndices_ again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIndices_);
    const GLsizei gridStride = SoftLayerGrid::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, gridStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, gridStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // Starting capacities, not limits. The 320 matrices match 256 opaque plus 64 blended items,
    // and 512 billboards take 6 vertices each; a bigger scene makes the vectors grow.
    opaque_.reserve(256);
    particleRects_.reserve(512);
    blended_.reserve(64);
    instances_.reserve(320 * kFloatsPerMatrix);
    particleVertices_.reserve(512 * 6 * kFloatsPerParticleVertex);
    particleBatches_.reserve(16);
    return true;
}

void GlScenePass::DrawWindowBars(World& world, const PixelBox& picture, int targetWidth, int targetHeight,
                                 DrawStats& stats) {
    // Nothing to do when the picture fills the target both ways. Without a sky material the bars
    // are left as they are in the framebuffer.
    if (picture.width >= targetWidth && picture.height >= targetHeight) return;
    const Material* sky = SkyOf(world);
    if (!sky) return;
    Color top, bottom;
    SkyGradient(*sky, top, bottom);
    // The gradient runs over the whole framebuffer, as it does over the picture's height.
    glViewport(0, 0, targetWidth, targetHeight);
    // Depth test, blending and culling stay off on return; DrawCamera sets its own state after
    // this.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    sky_.Use();
    GlProgram::Set(skyTop_, Dimmed(top, kWindowBarDim));
    GlProgram::Set(skyBottom_, Dimmed(bottom, kWindowBarDim));
    glBindVertexArray(emptyVao_);
    // Two bars: left and right of the picture, or below and above it.
    const bool sideBySide = picture.width < targetWidth;
    // A 1440 x 1080 picture at x = 240 in a 1920 x 1080 target has afterX = 1680, which gives a
    // left bar of 240 pixels from 0 and a right one of 240 from 1680. The picture is expected to
    // fill the target in the other direction.
    const int afterX = picture.x + picture.width, afterY = picture.y + picture.height;
    const PixelBox bars[2] = {
        sideBySide ? PixelBox{0, 0, picture.x, targetHeight} : PixelBox{0, 0, targetWidth, picture.y},
        sideBySide ? PixelBox{afterX, 0, targetWidth - afterX, targetHeight}
                   : PixelBox{0, afterY, targetWidth, targetHeight - afterY}};
    for (const PixelBox& bar : bars) {
        // A picture flush with an edge has no bar on that side. Negative sizes are skipped too,
        // since glScissor rejects them with an error.
        if (bar.width <= 0 || bar.height <= 0) continue;
        // The triangle covers the whole target each time and the scissor cuts it down to the bar,
        // so both bars show parts of one continuous gradient.
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Must not run between BeginCamera and the draws: the draw items hold plain pointers to the cached
// meshes and the ids of cached textures.
void GlScenePass::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

// Settles whether the sky is painted and which colour the fog fades to. BeginCamera calls it
// before setting the fog uniforms, and Clear reads the result later. The fog takes the sky's lower
// colour, or the camera's background when there is no sky to take it from.
void GlScenePass::BeginSky(World& world, const Camera& camera) {
    const Material* sky = camera.ClearMode() == CameraClear::Sky ? SkyOf(world) : nullptr;
    skyDrawn_ = sky && !(leftOut_ & Bit(FramePart::Sky));
    fogColor_ = camera.BackgroundColor();
    if (skyDrawn_) {
        SkyGradient(*sky, skyTopColor_, skyBottomColor_);
        fogColor_ = skyBottomColor_;
    } else if (sky && sky->HasColor("_Color2")) {
        // The sky exists but is left out of the frame: surfaces still fade to its lower colour,
        // although Clear fills the background with the camera's own.
        fogColor_ = sky->GetColor("_Color2");
    }
}

// Tells whether the sky would be painted over the entire picture. The rectangle is cut to whole
// pixels as in BeginCamera, so a width of 1919.6 counts as 1919 and does not cover a picture of
// 1920.
bool GlScenePass::SkyCoversPicture(World& world, const Camera& camera, const PixelBox& picture) const {
    if (camera.ClearMode() != CameraClear::Sky || !SkyOf(world) || (leftOut_ & Bit(FramePart::Sky)))
        return false;
    const Rect px = camera.PixelRect(Vector2{float(picture.width), float(picture.height)});
    return int(px.x) <= 0 && int(px.y) <= 0 && int(px.width) >= picture.width &&
           int(px.height) >= picture.height;
}

// glClear obeys the scissor box and the depth mask, so DrawCamera sets both before calling this;
// otherwise the clear would spill outside the camera's viewport or leave the old depths standing.
void GlScenePass::Clear(const Camera& camera, DrawStats& stats) {
    const Color background = camera.BackgroundColor();
    switch (camera.ClearMode()) {
        case CameraClear::Sky:
            // The sky's triangle paints every pixel of the viewport, so a colour clear would be
            // wasted and depth alone is cleared. With the depth test off the triangle also writes
            // no depth, and later surfaces meet the cleared value. A sky that is not drawn falls
            // through to the solid colour.
            if (skyDrawn_) {
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);  // the full-screen triangle winds either way
                sky_.Use();
                GlProgram::Set(skyTop_, skyTopColor_);
                GlProgram::Set(skyBottom_, skyBottomColor_);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++stats.drawCalls;
                ++stats.triangles;
                break;
            }
            [[fallthrough]];
        case CameraClear::SolidColor:
            glClearColor(background.r, background.g, background.b, background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
}

// Makes a draw item for each submesh of the renderers this camera can see, then sorts both lists.
// Items hold pointers to the transforms' matrices, the materials and the GPU meshes, so none of
// these may change or go away before the camera's draws are done.
void GlScenePass::Collect(World& world, const Camera& camera, const Frustum& frustum, Vector3 eye,
                          Vector3 forward, DrawStats& stats) {
    opaque_.clear();
    blended_.clear();
    const RenderRegistry* registry = world.Service<RenderRegistry>();
    // Both lists are already empty here, so a world without a registry draws no surfaces instead
    // of the previous camera's.
    if (!registry) return;
    const uint32_t mask = camera.CullingMask();
    for (Renderer* r : registry->Renderers()) {
        if (!(mask & r->LayerBit()) || !r->IsDrawable()) continue;
        const MeshPtr shared = SharedMeshOf(*r);
        if (!shared) continue;
        const Bounds bounds = r->WorldBounds();
        if (!frustum.Intersects(bounds)) {
            // Counts renderers outside the frustum. Those on masked layers, not drawable or
            // without a mesh are passed over uncounted.
            ++stats.culled;
            continue;
        }
        const std::span<const Vertex> deformed = r->DrawVertices();
        const GpuMesh* gpu = nullptr;
        // Deformed vertices belong to one renderer, so the cache is given the renderer and its
        // version along with them. A skinned mesh without deformed vertices uses the shared GPU
        // mesh like a plain one, and can then be batched with others.
        if (!deformed.empty() && r->Kind() == RendererKind::SkinnedMesh)
            gpu = meshes_.ForDeformed(*r, shared, deformed,
                                      static_cast<const SkinnedMeshRenderer&>(*r).DeformedVersion(), stats);
        else
            gpu = meshes_.ForMesh(shared, stats);
        if (!gpu) continue;
        const Matrix4& model = r->GetTransform().LocalToWorld();
        const bool mirrored = Determinant3(model) < 0;
        // Distance along the view direction, taken at the centre of the bounds. The submeshes of a
        // renderer share it, so among themselves the blended ones are ordered by material and not
        // by distance.
        const float depth = Vector3::Dot(bounds.center - eye, forward);
        const std::span<const SubMesh> subs = shared->SubMeshes();
        for (size_t i = 0; i < subs.size(); ++i) {
            const Material* material = r->MaterialForSubMesh(static_cast<int>(i));
            if (!material || subs[i].indexCount == 0) continue;
            // Skips a range that runs past the uploaded index buffer: first index 30 with 12
            // indices ends at 42, which does not fit a mesh of 36.
            if (subs[i].firstIndex + subs[i].indexCount > static_cast<uint32_t>(gpu->indexCount)) continue;
            DrawItem item;
            item.mesh = gpu;
            item.material = material;
            item.model = &model;
            item.texture = textures_.ForTexture(material->MainTexture(), stats);
            // Taken from the material and not from the id, since ForTexture is called even when
            // there is no texture. It picks the program variant.
            item.textured = material->MainTexture() != nullptr;
            item.firstIndex = subs[i].firstIndex;
            item.indexCount = subs[i].indexCount;
            item.depth = depth;
            item.mirrored = mirrored;
            (Blended(material->Kind()) ? blended_ : opaque_).push_back(item);
        }
    }
    // The keys cover the same six fields as SameBatch, so identical surfaces end up next to each
    // other and become one draw. `mirrored` and the material come first to keep changes of state
    // few. Pointers are compared merely to group items; the depth buffer makes the drawing order
    // of opaque surfaces irrelevant to the picture.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.material != b.material) return a.material < b.material;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        return a.indexCount < b.indexCount;
    });
    // Far to near; at equal depths identical surfaces sit together so they still batch.
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.firstIndex < b.firstIndex;
    });
}

// Sets blending and depth writes together. Blended kinds are still tested against depth but write
// none, so a surface drawn after them is not hidden by them. The depth mask may be left off, which
// is why DrawCamera turns it on again before it returns.
void GlScenePass::ApplyBlend(ShaderKind kind) {
    if (kind == ShaderKind::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
    } else if (kind == ShaderKind::Transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha stays a cover value: a source alpha
        // of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Walks the sorted list in runs of equal items and draws each run with one instanced call,
// changing program, material and texture only where they differ from the previous run. The lists
// must be unchanged since BeginCamera copied their matrices.
void GlScenePass::DrawItems(std::vector<DrawItem>& items, bool blended, DrawStats& stats) {
    // `instances_` holds the model matrices of opaque_ then blended_, in their sorted order.
    size_t first = blended ? opaque_.size() : 0;
    const Material* bound = nullptr;
    uint32_t boundTexture = 0;
    int program = -1;  // which of mesh_ is in use
    for (size_t i = 0; i < items.size();) {
        size_t end = i + 1;
        while (end < items.size() && SameBatch(items[i], items[end]))
            ++end;
        const DrawItem& item = items[i];
        const int wanted = MeshProgram(item.material->Kind() == ShaderKind::Lit, item.textured);
        if (wanted != program) {
            program = wanted;
            mesh_[program].Use();
            bound = nullptr;  // the material's uniforms are the program's own
        }
        if (item.material != bound) {
            bound = item.material;
            const MeshUniforms& u = mu_[program];
            const ShaderKind kind = bound->Kind();
            ApplyBlend(kind);
            GlProgram::Set(u.color, SurfaceColor(*bound));
            const Vector2 scale = bound->MainTextureScale(), offset = bound->MainTextureOffset();
            if (u.textureTransform >= 0)
                glUniform4f(u.textureTransform, scale.x, scale.y, offset.x, offset.y);
            GlProgram::Set(u.additive, kind == ShaderKind::Additive ? 1.0f : 0.0f);
        }
        if (item.texture != boundTexture) {
            boundTexture = item.texture;
            glBindTexture(GL_TEXTURE_2D, boundTexture);
        }
        // Clockwise triangles are the front. A mirroring transform reverses the winding on screen,
        // and without the switch culling would remove the visible side of such a mesh.
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(item.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Start of the run's matrices. With 40 opaque items, a run at index 2 of the blended list
        // begins at matrix 42, which is byte 42 * 64 = 2688.
        const size_t byteOffset = (first + i) * kFloatsPerMatrix * sizeof(float);
        // A matrix goes in as four vectors at consecutive locations, 16 bytes apart. The pointers
        // are set anew for each run, as the mesh's vertex array remembers those of its last draw.
        // Enabling these attributes and stepping them per instance is not done here; the mesh's
        // vertex array has to bring that along.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kInstanceMatrixLocation + c, 4, GL_FLOAT, GL_FALSE,
                                  kFloatsPerMatrix * sizeof(float),
                                  reinterpret_cast<void*>(byteOffset + c * 4 * sizeof(float)));
        const auto count = static_cast<GLsizei>(end - i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(item.firstIndex) * sizeof(uint32_t)), count);
        ++stats.drawCalls;
        stats.instances += count;
        stats.triangles += int64_t(item.indexCount / 3) * count;
        i = end;
    }
}

// Turns the live particles into world-space billboards, uploads them and sets up the particle
// program. True means that at least one system is meant for the soft layers' grid, not that there
// is something to draw. Billboards of grid systems are in the vertex buffer as well.
bool GlScenePass::BuildParticles(World& world, const Camera& camera, const Matrix4& viewProjection,
                                 const Frustum& frustum, const PixelBox& viewport, DrawStats& stats) {
    particleVertices_.clear();
    particleBatches_.clear();
    const RenderRegistry* registry = world.Service<RenderRegistry>();
    if (!registry || registry->ParticleSystems().empty()) return false;
    const Quaternion view = camera.GetTransform().Rotation();
    const Vector3 right = view * Vector3::Right();
    const Vector3 up = view * Vector3::Up();
    const Matrix4& vp = viewProjection;
    const Vector3 eye = camera.GetTransform().Position();
    const float halfHeight = 0.5f * float(viewport.height);

    // One vertex buffer for every system of the pass; one draw per system (its own material).
    particleRects_.clear();
    // One batch for each registered system, skipped ones included with nothing drawn, so that a
    // rectangle's batch number is simply the system's place in the registry.
    particleBatches_.assign(registry->ParticleSystems().size(), ParticleBatch{});
    size_t index = 0;
    bool anyGrid = false;
    for (const ParticleSystem* ps : registry->ParticleSystems()) {
        ParticleBatch& batch = particleBatches_[index++];
        // Counted in vertices, not floats. The system's billboards follow one another from here,
        // so its draw covers batch.first up to batch.first + drawn * 6.
        batch.first = static_cast<int>(particleVertices_.size() / kFloatsPerParticleVertex);
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
        batch.material = ps->GetMaterial().get();
        const bool local = ps->Settings().space == ParticleSpace::Local;
        const Matrix4& toWorld = ps->GetTransform().LocalToWorld();
        for (const Particle& p : ps->Particles()) {
            // The transform moves a local particle's centre but does not scale its size.
            const Vector3 c = local ? toWorld.MultiplyPoint(p.position) : p.position;
            const float h = p.size * 0.5f;
            // The billboard faces the camera, so its corners share its centre's distance along the view:
            // one at or behind the eye is behind it whole, and nothing of it can show. Its corners lie
            // within h * sqrt(2) of its centre.
            const float w = vp.At(3, 0) * c.x + vp.At(3, 1) * c.y + vp.At(3, 2) * c.z + vp.At(3, 3);
            // Written as a negated comparison so that a w that is not a number is rejected too.
            // What passes can be divided by w below.
            if (!(w > 1e-4f) || !frustum.IntersectsSphere(c, h * 1.4143f)) {
                ++stats.culled;
                continue;
            }
            ++batch.drawn;
            // Corners run bottom left, top left, top right, bottom right, and the uv table below
            // follows the same order. The indices 0 1 2 and 0 2 3 split the square along its
            // diagonal.
            const Vector3 corners[4] = {c - right * h - up * h, c - right * h + up * h,
                                        c + right * h + up * h, c + right * h - up * h};
            // Where it lands on screen.
            ParticleRect rect{1e30f, 1e30f, -1e30f, -1e30f, uint32_t(index - 1), p.color, 0, 0};
            for (const Vector3& v : corners) {
                const float x = (vp.At(0, 0) * v.x + vp.At(0, 1) * v.y + vp.At(0, 2) * v.z + vp.At(0, 3)) / w;
                const float y = (vp.At(1, 0) * v.x + vp.At(1, 1) * v.y + vp.At(1, 2) * v.z + vp.At(1, 3)) / w;
                rect.minX = std::min(rect.minX, x);
                rect.maxX = std::max(rect.maxX, x);
                rect.minY = std::min(rect.minY, y);
                rect.maxY = std::max(rect.maxY, y);
            }
            // Clip space is 2 units high, so half the viewport turns it into pixels: a height of
            // 0.2 in a 1080 pixel viewport is 0.2 * 540 = 108. The sum is later compared with the
            // threshold times the number drawn, which tests the average without a division.
            batch.pixelHeight += (rect.maxY - rect.minY) * halfHeight;
            rect.depth = (vp.At(2, 0) * c.x + vp.At(2, 1) * c.y + vp.At(2, 2) * c.z + vp.At(2, 3)) / w;
            // With fog off the range is (0, 0) and the share stays 0. With a range of 50 to 150, a
            // centre 75 away gets 0.25. This value serves the grid; sprites get the range as a
            // uniform.
            if (fogRange_.y > fogRange_.x)
                rect.fog = std::clamp((Vector3::Distance(c, eye) - fogRange_.x) / (fogRange_.y - fogRange_.x),
                                      0.0f, 1.0f);
            particleRects_.push_back(rect);
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                const Vector3& v = corners[k];
                particleVertices_.insert(
                    particleVertices_.end(),
                    {v.x, v.y, v.z, uvs[k][0], uvs[k][1], p.color.r, p.color.g, p.color.b, p.color.a});
            }
        }
        // A sprite without a texture is a hard-edged square: it stays a billboard whatever its size, as
        // does one whose texture has no pixels at hand to lay into the grid.
        batch.grid = batch.drawn > 0 && batch.pixelHeight >= kSoftLayerMinPixels * float(batch.drawn) &&
                     GridPicture(batch.material).Usable();
        anyGrid = anyGrid || batch.grid;
    }
    if (particleVertices_.empty()) return false;

    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    // Uniforms stay with their program, so the values set here still hold in DrawSprites, although
    // other programs are used in between.
    particle_.Use();
    GlProgram::Set(pu_.viewProjection, viewProjection);
    GlProgram::Set(pu_.texture, 0);
    GlProgram::Set(pu_.cameraPosition, camera.GetTransform().Position());
    GlProgram::Set(pu_.fogColor, fogColor_);
    GlProgram::Set(pu_.fogRange, fogRange_);
    return anyGrid;
}

// Draws the systems that did not go into the grid, in registry order and with no sorting by
// distance. Culling is off for the billboards and on again afterwards, as DrawCamera had it.
void GlScenePass::DrawSprites(DrawStats& stats) {
    if (particleVertices_.empty()) return;
    particle_.Use();
    glBindVertexArray(particleVao_);
    glDisable(GL_CULL_FACE);
    if (!(leftOut_ & Bit(FramePart::Sprites)))
        for (const ParticleBatch& batch : particleBatches_)
            if (batch.drawn > 0 && !(batch.grid && gridBuilt_)) DrawParticleBatch(batch, stats);
    glEnable(GL_CULL_FACE);
}

// Expects the particle program in use and particleVao_ bound. A system without a material is drawn
// additive and white.
void GlScenePass::DrawParticleBatch(const ParticleBatch& batch, DrawStats& stats) {
    const Material* m = batch.material;
    const ShaderKind kind = m ? m->Kind() : ShaderKind::Additive;
    // Opaque kinds are treated as transparent here, as ApplyBlend would otherwise turn blending
    // off and let the billboards write depth.
    ApplyBlend(kind == ShaderKind::Additive ? kind : ShaderKind::Transparent);
    GlProgram::Set(pu_.color, m ? SurfaceColor(*m) : Color::White());
    GlProgram::Set(pu_.additive, kind == ShaderKind::Additive ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures_.ForTexture(m ? m->MainTexture() : TexturePtr{}, stats));
    const GLsizei count = batch.drawn * 6;
    glDrawArrays(GL_TRIANGLES, batch.first, count);
    ++stats.drawCalls;
    stats.particles += batch.drawn;
    stats.triangles += batch.drawn * 2;
}

// Prepares what the camera's draws need, without drawing yet. False means the viewport has no
// pixels; DrawCamera then skips the camera altogether, its clear included.
bool GlScenePass::BeginCamera(World& world, const Camera& camera, const PixelBox& picture, bool overlay,
                              PixelBox& viewport, DrawStats& stats) {
    const Vector2 target{float(picture.width), float(picture.height)};
    const Rect px = camera.PixelRect(target);
    // The camera's rectangle is relative to the picture, so the picture's corner is added: x = 960
    // in a picture that starts at 240 becomes 1200 in the framebuffer.
    viewport = {int(px.x) + picture.x, int(px.y) + picture.y, int(px.width), int(px.height)};
    if (viewport.width <= 0 || viewport.height <= 0) return false;

    const Transform& eyeTransform = camera.GetTransform();
    const Vector3 eye = eyeTransform.Position();
    const Vector3 forward = eyeTransform.Rotation() * Vector3::Forward();
    const Matrix4 viewProjection = camera.ProjectionMatrix(camera.Aspect(target)) * camera.ViewMatrix();
    BeginSky(world, camera);
    // An end that is not beyond the start stands for no fog, which is what overlay cameras get. A
    // far clip of 200 with fractions 0.5 and 0.9 gives a range of 100 to 180.
    fogRange_ = (fog_.enabled && !overlay)
                    ? Vector2{camera.FarClip() * fog_.startFraction, camera.FarClip() * fog_.endFraction}
                    : Vector2{0, 0};

    const Frustum frustum(viewProjection);
    Collect(world, camera, frustum, eye, forward, stats);
    // Copies the matrices in the sorted order, opaque before blended. DrawItems finds them by
    // position, so sorting or editing a list after this would pair surfaces with the wrong
    // matrices.
    instances_.clear();
    for (const std::vector<DrawItem>* list : {&opaque_, &blended_})
        for (const DrawItem& item : *list)
            instances_.insert(instances_.end(), item.model->m, item.model->m + 16);
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                     instances_.data(), GL_STREAM_DRAW);
        const RenderSettings* settings = world.Service<RenderSettings>();
        const RenderSettings defaults;
        const RenderSettings& light = settings ? *settings : defaults;
        // Each variant is a separate program and needs its own copy of the camera's values,
        // whether or not an item ends up using it.
        for (int i = kMeshPrograms - 1; i >= 0; --i) {
            const MeshUniforms& u = mu_[i];
            mesh_[i].Use();
            GlProgram::Set(u.viewProjection, viewProjection);
            GlProgram::Set(u.texture, 0);
            GlProgram::Set(u.lightDirection, light.LightDirection());
            GlProgram::Set(u.lightColor, light.LightColor());
            GlProgram::Set(u.ambient, light.AmbientColor());
            GlProgram::Set(u.cameraPosition, eye);
            GlProgram::Set(u.fogColor, fogColor_);
            GlProgram::Set(u.fogRange, fogRange_);
        }
    }
    gridBuilt_ = false;
    // Overlay cameras draw no particles. The lists are emptied so that those of the camera before
    // do not linger.
    if (overlay) {
        particleVertices_.clear();
        particleBatches_.clear();
        return true;
    }
    gridBuilt_ = BuildParticles(world, camera, viewProjection, frustum, viewport, stats);
    // gridBuilt_ stays set when the soft layers are left out: DrawSprites then still skips the
    // grid's systems, and they vanish from the frame instead of coming back as billboards.
    if (gridBuilt_ && !(leftOut_ & Bit(FramePart::SoftLayers))) BuildSoftLayers(viewport);
    return true;
}

// Hands the billboards of the grid's systems to the grid in registry order, converting their
// rectangles to viewport pixels and folding material, particle colour and fog into a scale and an
// offset.
void GlScenePass::BuildSoftLayers(const PixelBox& viewport) {
    softLayers_.Begin(viewport.width, viewport.height, kSoftLayerCell);
    const float w = float(viewport.width), h = float(viewport.height);
    // A batch's billboards follow one another: its material is read once, when its first one comes.
    uint32_t batchOf = UINT32_MAX;
    SoftLayerGrid::Picture picture;
    Color surface;
    bool additive = false;
    for (const ParticleRect& r : particleRects_) {
        if (!particleBatches_[r.batch].grid) continue;
        if (r.batch != batchOf) {
            batchOf = r.batch;
            const Material& m = *particleBatches_[r.batch].material;
            picture = GridPicture(&m);
            surface = SurfaceColor(m);
            additive = m.Kind() == ShaderKind::Additive;
        }
        const Color color = surface * r.color;
        const float keep = 1 - r.fog;
        SoftLayerGrid::Billboard b;
        // From -1..1 to pixels: x = -0.5 in a viewport 1920 wide gives 0.25 * 1920 = 480.
        b.minX = (r.minX * 0.5f + 0.5f) * w;
        b.maxX = (r.maxX * 0.5f + 0.5f) * w;
        b.minY = (r.minY * 0.5f + 0.5f) * h;
        b.maxY = (r.maxY * 0.5f + 0.5f) * h;
        b.depth = r.depth;
        // As the particle program colours a texel: the fog fades an additive layer out and tints the rest.
        b.scale = Color(color.r * keep, color.g * keep, color.b * keep, color.a);
        // A red of 0.8 at a fog share of 0.25 is scaled to 0.6, and a fog red of 0.4 adds an
        // offset of 0.1. An additive layer gets no offset, because the fog's colour would brighten
        // what is behind it.
        if (!additive) b.offset = Color(fogColor_.r * r.fog, fogColor_.g * r.fog, fogColor_.b * r.fog, 0);
        softLayers_.Add(b, picture,
                        additive ? SoftLayerGrid::Blend::Additive : SoftLayerGrid::Blend::Transparent);
    }
    softLayers_.Finish(kSoftLayerMinShown);
}

void GlScenePass::DrawSoftLayers(DrawStats& stats) {
    // The second test matters as well: with the soft layers left out the grid was not rebuilt, and
    // it could still hold an earlier camera's triangles.
    if (!gridBuilt_ || (leftOut_ & Bit(FramePart::SoftLayers))) return;
    // Counted before the test for an empty grid, so billboards too faint to leave a cell still
    // appear in the statistics.
    for (const ParticleBatch& batch : particleBatches_)
        if (batch.grid) stats.particles += batch.drawn;
    const std::vector<uint32_t>& indices = softLayers_.Indices();
    if (indices.empty()) return;
    const std::vector<float>& vertices = softLayers_.Vertices();
    softGrid_.Use();
    glBindVertexArray(gridVao_);
    glBindBuffer(GL_ARRAY_BUFFER, gridBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The grid's colours are already weighted by their cover, which lets additive and transparent
    // layers share one draw. A vertex of 0.3 with alpha 0 just adds 0.3; with alpha 0.5 over a
    // background of 0.8 it gives 0.3 + 0.4 = 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indices.size() / 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Draws into the bound framebuffer, inside the camera's part of `picture`. Soft layers and sprites
// come after the surfaces because they write no depth: an opaque surface drawn later would paint
// over them.
void GlScenePass::DrawCamera(World& world, const Camera& camera, const PixelBox& picture, bool overlay,
                             DrawStats& stats) {
    PixelBox v;
    if (!BeginCamera(world, camera, picture, overlay, v, stats)) return;
    glViewport(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    glDepthMask(GL_TRUE);
    Clear(camera, stats);

    // Set after Clear, since painting the sky turns the depth test and culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    if (!opaque_.empty() && !(leftOut_ & Bit(FramePart::OpaqueSurfaces))) DrawItems(opaque_, false, stats);
    if (!blended_.empty() && !(leftOut_ & Bit(FramePart::BlendedSurfaces))) DrawItems(blended_, true, stats);
    if (!overlay) {
        DrawSoftLayers(stats);
        DrawSprites(stats);
    }

    // Undoes what the draws may have left behind, such as a mirrored front face, masked depth
    // writes or the scissor box, before the next camera or the canvases draw.
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Draws up to `count` further states and remembers where it stopped. With the 20 states above and
// a count of 6, three calls return true, the fourth draws the last two and returns false, and
// later calls return false at once. An empty picture makes no progress but returns true, so the
// caller tries again.
bool GlScenePass::WarmUp(const PixelBox& picture, int count) {
    if (warmNext_ >= kWarmStateCount) return false;
    if (picture.width <= 0 || picture.height <= 0) return true;
    if (!warm_) {
        warm_ = std::make_unique<WarmKit>();
        WarmKit& kit = *warm_;
        // One triangle over the whole clip space: with identity transforms it covers the pixel drawn.
        std::vector<Vertex> vertices(3);
        // The long side of the triangle runs along x + y = 2 and touches the corner (1, 1), so the
        // whole square from -1 to 1 lies inside.
        const Vector3 corners[3] = {{-1, -1, 0.5f}, {3, -1, 0.5f}, {-1, 3, 0.5f}};
        for (int i = 0; i < 3; ++i)
            vertices[size_t(i)] = {corners[i], {0, 0, -1}, {corners[i].x, corners[i].y}, Color::White()};
        kit.mesh = std::make_shared<Mesh>("warm-up");
        kit.mesh->SetGeometry(std::move(vertices), {0, 1, 2});
        for (int t = 0; t < 2; ++t) {
            kit.textures[t] = std::make_shared<Texture>("warm-up", 2, 2);
            kit.textures[t]->SetFilter(TextureFilter::Bilinear);
            kit.textures[t]->SetWrap(t == 0 ? TextureWrap::Repeat : TextureWrap::Clamp);
        }
        // The kinds numbered 0 to 3 each get three materials. The loop above fills two textures,
        // so the third material has none.
        for (int k = 0; k < 4; ++k)
            for (int t = 0; t < 3; ++t) {
                kit.materials[k][t] = Material::Create("warm-up", static_cast<ShaderKind>(k));
                kit.materials[k][t]->SetMainTexture(kit.textures[t]);
            }
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // The warm-up's draws are counted here and dropped, which keeps them out of the frame's
    // statistics.
    DrawStats scratch;
    for (int n = 0; n < count && warmNext_ < kWarmStateCount; ++n) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        DrawWarmState(warmNext_++, picture, scratch);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    // The item left in opaque_ points to a material and a matrix of the kit, which is freed below
    // once the last state is drawn.
    opaque_.clear();
    particleVertices_.clear();
    if (warmNext_ < kWarmStateCount) return true;
    warm_.reset();  // the GPU copies of its mesh and textures go at the next sweep
    return false;
}

// Draws one warm-up state through the functions a frame uses. It overwrites opaque_, the particle
// vertices and batches, the grid and the instance buffer.
void GlScenePass::DrawWarmState(int index, const PixelBox& picture, DrawStats& stats) {
    const WarmState& state = kWarmStates[index];
    WarmKit& kit = *warm_;
    const Matrix4 identity = Matrix4::Identity();
    const Material* material =
        state.kind == ShaderKind::SkyGradient ? nullptr : kit.materials[int(state.kind)][state.texture].get();
    glViewport(picture.x, picture.y, picture.width, picture.height);
    // The viewport has the picture's full size, but the scissor lets a single pixel through, so a
    // state costs next to nothing to shade.
    glScissor(picture.x, picture.y, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    // The kit's triangle winds counterclockwise, the back side when clockwise is the front, so
    // culling would drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);

    // The pass's own draws, under the states a frame sets for them.
    auto drawMesh = [&] {
        const GpuMesh* gpu = meshes_.ForMesh(kit.mesh, stats);
        if (!gpu) return;
        DrawItem item;
        item.mesh = gpu;
        item.material = material;
        item.model = &kit.model;
        item.texture = textures_.ForTexture(material->MainTexture(), stats);
        item.textured = material->MainTexture() != nullptr;
        item.indexCount = uint32_t(gpu->indexCount);
        opaque_.assign(1, item);
        // One identity matrix at the start of the buffer. It matches the `false` given to
        // DrawItems, which then reads from matrix 0 even for a transparent or additive material;
        // the blending follows the material's kind regardless.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kFloatsPerMatrix * sizeof(float)), identity.m,
                     GL_STREAM_DRAW);
        for (int i = 0; i < kMeshPrograms; ++i) {
            mesh_[i].Use();
            GlProgram::Set(mu_[i].viewProjection, identity);
            GlProgram::Set(mu_[i].texture, 0);
        }
        DrawItems(opaque_, false, stats);
    };
    auto drawParticle = [&] {
        particleVertices_.clear();
        // Two triangles over the whole clip space, written below in the particle layout with uv 0
        // and plain white.
        const float quad[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        for (const auto& v : quad)
            particleVertices_.insert(particleVertices_.end(), {v[0], v[1], 0.5f, 0, 0, 1, 1, 1, 1});
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices_.size() * sizeof(float)),
                     particleVertices_.data(), GL_STREAM_DRAW);
        particle_.Use();
        GlProgram::Set(pu_.viewProjection, identity);
        GlProgram::Set(pu_.texture, 0);
        ParticleBatch batch;
        batch.material = material;
        batch.drawn = 1;
        DrawParticleBatch(batch, stats);
    };
    switch (state.pass) {
        case WarmPass::Sky:
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            sky_.Use();
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            break;
        case WarmPass::Mesh:
            drawMesh();
            break;
        case WarmPass::Particle:
            drawParticle();
            break;
        case WarmPass::SoftGrid: {
            // A grid of one cell over the picture, at half cover, through the soft layers' own draw.
            softLayers_.Begin(1, 1, 1);
            const uint8_t texel[4] = {255, 255, 255, 255};
            SoftLayerGrid::Billboard b;
            // The billboard reaches one pixel past the grid on each side, so the corners at 0 and
            // 1 fall well inside it and not on its rim.
            b.minX = b.minY = -1;
            b.maxX = b.maxY = 2;
            b.scale = Color(1, 1, 1, 0.5f);
            softLayers_.Add(b, {texel, 1, 1, false}, SoftLayerGrid::Blend::Transparent);
            softLayers_.Finish(kSoftLayerMinShown);
            // DrawSoftLayers does nothing unless this is set. The batches are emptied so that it
            // finds no particles to count, and the flag is cleared again afterwards.
            gridBuilt_ = true;
            particleBatches_.clear();
            DrawSoftLayers(stats);
            gridBuilt_ = false;
            break;
        }
    }
}

}  // namespace sb
