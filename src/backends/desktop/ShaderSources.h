// The GLSL bodies of the renderer's programs (sky gradient, meshes, particles, UI quads). Every body
// keeps to what "330 core" and "300 es" share: layout-located inputs, no texture swizzles, no
// integer-only built-ins beyond gl_VertexID; GlProgram puts the version line in front.
//
// Vertex inputs of the mesh program (fixed locations, see GpuMeshCache): 0 position, 1 normal, 2 uv,
// 3 colour, 4..7 the per-instance model matrix. Blend shapes arrive already applied (the skinned
// renderer's deformed vertices).
#pragma once

namespace sb::shaders {

extern const char* const kSkyVertex;
// Its interpolated vertex colour: the sky's and the soft layers' grid's pixels.
extern const char* const kVertexColorFragment;
// The mesh bodies, with either define (or both) put in front for the lit and the textured programs.
extern const char* const kMeshLitDefine;
extern const char* const kMeshTexturedDefine;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The soft layers' grid: positions in normalized device coordinates, premultiplied vertex colours.
extern const char* const kSoftGridVertex;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiAtlasFragment;
extern const char* const kUiAlphaAtlasFragment;

}  // namespace sb::shaders
