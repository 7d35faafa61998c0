#include "backends/desktop/ShaderSources.h"

namespace sb::shaders {

// Fog toward the horizon, worked out per vertex by the mesh and particle programs: the colour fades to
// the fog colour with the distance from the camera, or to black for additive colours (which then fade
// out).
#define SB_GLSL_FOG                                                                                    \
    "uniform float uAdditive;  // 1: the colour is added, so fog fades it out instead of tinting it\n" \
    "uniform vec3 uCameraPosition;\n"                                                                  \
    "uniform vec4 uFogColor;\n"                                                                        \
    "uniform vec2 uFogRange;  // start, end distance; end <= start: no fog\n"                          \
    "float FogLinear(vec3 world) {  // 0 at the start, 1 at the end, beyond both on either side\n"     \
    "    if (uFogRange.y <= uFogRange.x) return 0.0;\n"                                                \
    "    return (distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x);\n"     \
    "}\n"                                                                                              \
    "float FogAmount(vec3 world) {\n"                                                                  \
    "    return clamp(FogLinear(world), 0.0, 1.0);\n"                                                  \
    "}\n"

// A full-screen triangle made from the vertex number; the gradient runs over the camera's viewport.
// The colour is worked out per vertex and only interpolated per pixel: on a software rasteriser the sky
// covers every pixel of the frame, and a fragment shader with any arithmetic of its own costs about
// twice as much fill as one that passes its input through.
const char* const kSkyVertex = R"(
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vColor = mix(uBottom, uTop, p.y);  // p.y is 0 at the bottom of the viewport, 1 at its top (and 2)
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kVertexColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Meshes come in four programs, lit or unlit and with or without a texture: the same bodies with
// SB_LIT and SB_TEXTURED defined or not (see kMeshLitDefine). On a software rasteriser every instruction
// of the fragment shader is paid per pixel, and a level's large surfaces (the platform under the
// camera) cover much of the picture, so an unlit or untextured surface skips the light or the texel,
// and the fog's amount is worked out per vertex: interpolated before it is clamped, so a surface that
// crosses the fog's start fades in where it should (distance over one triangle is close enough to
// linear). The diffuse light stays per pixel, where the interpolated normal shapes the surface.
const char* const kMeshLitDefine = "#define SB_LIT 1\n";
const char* const kMeshTexturedDefine = "#define SB_TEXTURED 1\n";

const char* const kMeshVertex = SB_GLSL_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;  // per instance; takes locations 4..7
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;  // scale xy, offset zw
uniform vec4 uColor;
out vec4 vColor;  // the material's and the vertex's colour
out float vFog;   // the fog's amount before clamping
#ifdef SB_TEXTURED
out vec2 vUv;
#endif
#ifdef SB_LIT
out vec3 vNormal;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef SB_LIT
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
#endif
#ifdef SB_TEXTURED
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
#endif
    vColor = uColor * aColor;
    vFog = FogLinear(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

// Toward the fog's colour, or toward black for additive colours (which fade out).
const char* const kMeshFragment = R"(
uniform float uAdditive;
uniform vec4 uFogColor;
in vec4 vColor;
in float vFog;
#ifdef SB_TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
#ifdef SB_LIT
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
in vec3 vNormal;
#endif
out vec4 fragColor;
void main() {
#ifdef SB_TEXTURED
    vec4 color = texture(uTexture, vUv) * vColor;
#else
    vec4 color = vColor;
#endif
#ifdef SB_LIT
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    color.rgb *= uAmbient.rgb + uLightColor.rgb * diffuse;
#endif
    vec3 target = uFogColor.rgb * (1.0 - uAdditive);
    fragColor = vec4(mix(color.rgb, target, clamp(vFog, 0.0, 1.0)), color.a);
}
)";

// Particles arrive as world-space billboard corners built on the CPU. Their blended layers are most of
// a level frame's fill on a software rasteriser (the horizon haze is a few dozen overlapping billboards
// several units wide), so everything but the texel is worked out per vertex: the colour and the fog,
// as one factor and one addition, rgb * (1 - fog) * texel + fog colour * fog (no addition for additive
// colours, which fade out). A billboard is small against its distance from the camera, so the fog
// varies linearly enough across it to be interpolated.
const char* const kParticleVertex = SB_GLSL_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uColor;
out vec2 vUv;
out vec4 vScale;   // the texel is multiplied by this
out vec3 vOffset;  // then the fog's share of the colour is added
void main() {
    vec4 color = uColor * aColor;
    float fog = FogAmount(aPosition);
    vScale = vec4(color.rgb * (1.0 - fog), color.a);
    vOffset = uAdditive > 0.5 ? vec3(0.0) : uFogColor.rgb * fog;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vScale;
in vec3 vOffset;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * vScale.rgb + vOffset, t.a * vScale.a);
}
)";

// The soft particle layers worked out on the CPU at the corners of a grid of cells (see SoftLayerGrid):
// already in normalized device coordinates, colour premultiplied.
const char* const kSoftGridVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 1.0);
}
)";

// UI quads in pixels of the target, origin at the bottom-left. A vertex's layer says where its picture
// is: a layer of the RGBA atlas (0 to 15), of the alpha-only atlas (16 and up, less 16), or the texture
// bound on its own (-1).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLayer;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
flat out float vLayer;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLayer = aLayer;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The alpha-only atlas holds coverage in its red channel, drawn as white with that alpha as the RGBA
// atlas stores an alpha-only picture (in the shader: the browser's GL has no texture swizzle). A texture of
// its own that is alpha-only (a font page that found no room in the atlas) is sampled from its red channel:
// white with that coverage.
const char* const kUiFragment = R"(
uniform sampler2D uTexture;
uniform sampler2DArray uAtlas;
uniform sampler2DArray uAlphaAtlas;
uniform float uAlphaTexture;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
out vec4 fragColor;
void main() {
    vec4 t;
    if (vLayer >= 16.0) {
        t = vec4(1.0, 1.0, 1.0, texture(uAlphaAtlas, vec3(vUv, vLayer - 16.0)).r);
    } else if (vLayer >= 0.0) {
        t = texture(uAtlas, vec3(vUv, vLayer));
    } else {
        t = texture(uTexture, vUv);
        t = mix(t, vec4(1.0, 1.0, 1.0, t.r), uAlphaTexture);
    }
    fragColor = t * vColor;
}
)";

// The common cases, every picture of the call in one atlas: one fetch, no branch. From the RGBA atlas:
const char* const kUiAtlasFragment = R"(
uniform sampler2DArray uAtlas;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vec3(vUv, vLayer)) * vColor;
}
)";

// From the alpha-only atlas (layers 16 and up): white with its coverage, tinted.
const char* const kUiAlphaAtlasFragment = R"(
uniform sampler2DArray uAlphaAtlas;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAlphaAtlas, vec3(vUv, vLayer - 16.0)).r);
}
)";

#undef SB_GLSL_FOG

}  // namespace sb::shaders
