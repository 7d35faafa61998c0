// The 3D pass of one camera: its clear (the scene's sky gradient, a solid colour, depth only), then the
// renderers its culling mask selects, lit or unlit with their material's colour and texture offset,
// fogged toward the horizon colour, then the large soft particle layers as one grid of vertex colours
// (SoftLayerGrid), then the other particle billboards. Renderers that share a mesh, a
// sub-mesh and a material are drawn as one instanced call, so a track of many identical platforms
// costs a handful of draw calls; blended surfaces are drawn after the opaque ones, far to near.
// Renderers whose world bounds lie outside the camera's frustum, and particles whose billboard does, are
// skipped before anything is uploaded or drawn (counted in DrawStats::culled).
//
// Everything it keeps between frames is GPU copies (meshes, textures) and reused scratch lists, so a
// steady frame allocates nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/desktop/GlProgram.h"
#include "backends/desktop/GpuMeshCache.h"
#include "backends/desktop/GpuTextureCache.h"
#include "backends/desktop/PortraitLayout.h"
#include "backends/desktop/SoftLayerGrid.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace sb {

class Camera;
class Frustum;
class World;
struct DrawStats;

// Distance fog toward the sky's horizon colour ("_Color2" of the sky gradient, else the camera's
// background), as fractions of the camera's far clip distance. Base cameras only.
// Parts of a frame that can be left out, to measure what each costs (a benchmark's switch; a game
// frame draws everything).
enum class FramePart : uint32_t {
    Sky = 1u << 0,             // the sky gradient (the camera's background colour is cleared instead)
    OpaqueSurfaces = 1u << 1,  // opaque renderers
    BlendedSurfaces = 1u << 2,
    SoftLayers = 1u << 3,  // the large soft particle layers' grid
    Sprites = 1u << 4,     // the particles drawn as billboards
    Ui = 1u << 5,
};
constexpr uint32_t Bit(FramePart p) {
    return static_cast<uint32_t>(p);
}

struct FogSettings {
    bool enabled = true;
    float startFraction = 0.4f;
    float endFraction = 1.0f;
};

class GlScenePass {
public:
    GlScenePass() = default;
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    // Builds the programs and buffers (a current GL context is needed); false, logged, on failure.
    bool Init(GlslDialect dialect = GlslDialect::Desktop330);
    void SetFog(const FogSettings& fog) { fog_ = fog; }
    // FramePart bits of what to leave out of every frame (0: draw everything).
    void SetLeftOut(uint32_t parts) { leftOut_ = parts; }

    // Draws what `camera` sees into its viewport of the picture `target` (pixels of the bound
    // framebuffer, from its bottom-left corner). `overlay`: an overlay camera of a base camera's stack
    // (no fog, no particles).
    void DrawCamera(World& world, const Camera& camera, const PixelBox& target, bool overlay,
                    DrawStats& stats);
    // Whether `camera`'s sky gradient will cover every pixel of `picture` (its viewport is the whole
    // picture and it clears to the scene's sky): the frame's own clear then need not clear the colour.
    bool SkyCoversPicture(World& world, const Camera& camera, const PixelBox& picture) const;

    // How much of the sky's colour the window's bars keep.
    static constexpr float kWindowBarDim = 0.4f;
    // The bars beside the game's 9:16 picture in a window of another shape: the scene's sky, dimmed,
    // drawn over the bars of a `targetWidth` x `targetHeight` framebuffer around `picture` only, so the
    // picture sits in its own colours; without a sky they stay as the frame's clear left them.
    void DrawWindowBars(World& world, const PixelBox& picture, int targetWidth, int targetHeight,
                        DrawStats& stats);

    // A software rasteriser compiles a program's machine code for each set of states it is drawn
    // under, the first time it meets it, on the drawing thread: a scene's first frame would pay for
    // every one of its surfaces, layers and blends at once. WarmUp draws the next `count` of the
    // states this pass can draw under (each program with each blend and kind of texture the game's
    // materials have) into one pixel at the corner of `picture` of the bound framebuffer,
    // which the frame's own clear (or its sky, drawn over every pixel) then covers; false once every
    // state has been drawn. Called while a
    // loading screen stands, it moves that work out of the first frame of the scene that follows.
    bool WarmUp(const PixelBox& picture, int count);

    // Frees GPU copies of meshes and textures that no longer exist.
    void Sweep();
    GpuTextureCache& Textures() { return textures_; }

private:
    struct DrawItem {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        const Matrix4* model = nullptr;
        uint32_t texture = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        float depth = 0;  // along the view axis, for far-to-near blending
        bool mirrored = false;
        bool textured = false;  // the material has a texture (else the program without a texel fetch)
    };
    struct MeshUniforms {
        int viewProjection = -1, textureTransform = -1, texture = -1, color = -1, additive = -1;
        int lightDirection = -1, lightColor = -1, ambient = -1, cameraPosition = -1, fogColor = -1,
            fogRange = -1;
    };
    // One particle system's share of the pass's billboard buffer, and where on screen it lies.
    struct ParticleBatch {
        const Material* material = nullptr;
        int drawn = 0;
        int first = 0;          // first vertex in the buffer
        float pixelHeight = 0;  // summed over its billboards, in pixels of the viewport
        bool grid = false;      // a soft layer: laid into the soft layers' grid
    };
    struct ParticleUniforms {
        int viewProjection = -1, texture = -1, color = -1, additive = -1, cameraPosition = -1, fogColor = -1,
            fogRange = -1;
    };

    // Gathers what `camera` sees (its lists, instances and uniforms; for a base camera its particles
    // and soft layers) and its viewport in the bound framebuffer's pixels; false when that is empty.
    bool BeginCamera(World& world, const Camera& camera, const PixelBox& picture, bool overlay,
                     PixelBox& viewport, DrawStats& stats);
    // The begun camera's sky (its gradient, when it is drawn) and the colour its fog fades to.
    void BeginSky(World& world, const Camera& camera);
    void Clear(const Camera& camera, DrawStats& stats);
    void Collect(World& world, const Camera& camera, const Frustum& frustum, Vector3 eye, Vector3 forward,
                 DrawStats& stats);
    void DrawItems(std::vector<DrawItem>& items, bool blended, DrawStats& stats);
    // Fills and uploads the billboards of every particle system in view, marks the large soft ones
    // grid; true when there is any.
    bool BuildParticles(World& world, const Camera& camera, const Matrix4& viewProjection,
                        const Frustum& frustum, const PixelBox& viewport, DrawStats& stats);
    // Lays the billboards of the batches marked grid into softLayers_, on the CPU.
    void BuildSoftLayers(const PixelBox& viewport);
    // Uploads and draws softLayers_' mesh over the camera's viewport, behind what is in front of it.
    void DrawSoftLayers(DrawStats& stats);
    // The particles drawn as billboards (the batches not in the grid).
    void DrawSprites(DrawStats& stats);
    void DrawParticleBatch(const ParticleBatch& batch, DrawStats& stats);
    static void ApplyBlend(ShaderKind kind);
    void DrawWarmState(int state, const PixelBox& picture, DrawStats& stats);

    // What WarmUp draws with, made on its first call and let go after its last.
    struct WarmKit {
        MeshPtr mesh;
        TexturePtr textures[3];       // bilinear repeating, bilinear clamped, none (the blank texture)
        MaterialPtr materials[4][3];  // by ShaderKind (Lit..Additive) and texture
        Matrix4 model;
    };
    std::unique_ptr<WarmKit> warm_;
    int warmNext_ = 0;

    // The mesh programs, lit or not and textured or not (a fragment shader does only what its
    // material needs): MeshProgram(lit, textured) is the index.
    static constexpr int kMeshPrograms = 4;
    static constexpr int MeshProgram(bool lit, bool textured) { return (lit ? 0 : 2) + (textured ? 0 : 1); }
    static constexpr bool MeshLit(int program) { return program < 2; }
    static constexpr bool MeshTextured(int program) { return program % 2 == 0; }
    GlProgram sky_, mesh_[kMeshPrograms], particle_, softGrid_;
    uint32_t gridVao_ = 0, gridBuffer_ = 0, gridIndices_ = 0;
    SoftLayerGrid softLayers_;
    bool gridBuilt_ = false;  // the begun camera has grid batches: in softLayers_, unless left out
    int skyTop_ = -1, skyBottom_ = -1;
    MeshUniforms mu_[kMeshPrograms];
    ParticleUniforms pu_;
    uint32_t emptyVao_ = 0;
    uint32_t instanceBuffer_ = 0;
    uint32_t particleVao_ = 0, particleBuffer_ = 0;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    FogSettings fog_;
    uint32_t leftOut_ = 0;
    Color fogColor_;
    bool skyDrawn_ = false;               // the begun camera clears to the scene's sky gradient
    Color skyTopColor_, skyBottomColor_;  // and its colours
    Vector2 fogRange_;
    std::vector<DrawItem> opaque_, blended_;
    std::vector<float> instances_;
    std::vector<float> particleVertices_;
    std::vector<ParticleBatch> particleBatches_;  // per system of the registry, this pass
    // Each drawn billboard's screen rectangle (normalized device coordinates) and its system's batch.
    struct ParticleRect {
        float minX, minY, maxX, maxY;
        uint32_t batch;
        Color color;  // the particle's own
        float fog;    // the fog's amount at its centre
        float depth;  // its centre's normalized device depth
    };
    std::vector<ParticleRect> particleRects_;
};

}  // namespace sb
