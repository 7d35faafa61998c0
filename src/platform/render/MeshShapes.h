// Generators of the meshes the game draws: boxes, quads, the rounded slab of a platform (base, centre
// line and rim as three meshes, in that order), spheres with a squashed and a stretched blend shape,
// coins and stars. Every shape is centred on its local origin unless said otherwise, white, and wound
// clockwise seen from the front (see Mesh.h).
#pragma once
#include <array>

#include "platform/render/Mesh.h"

namespace sb {

// An axis-aligned box of `size`, 4 vertices per face so each face has its own normal and uv square.
MeshPtr MakeBox(Vector3 size = Vector3::One());

// A rectangle in the xy plane facing -z (toward a camera looking along +z); uv (0,0) at its lower left.
MeshPtr MakeQuad(Vector2 size = Vector2::One());

struct SphereSettings {
    float radius = 0.5f;
    int segments = 24;  // around the vertical axis (at least 3)
    int rings = 16;     // from pole to pole (at least 2)
    // Height factors of the two blend shapes at weight 100, about the centre; the width follows so the
    // volume stays the same. Shape 0 is the squashed ball, shape 1 the stretched one.
    float squashHeight = 0.6f;
    float stretchHeight = 1.4f;
};
MeshPtr MakeSphere(const SphereSettings& settings = {});

// A platform slab: a rounded rectangle in xz (width along x, length along z) with its top face at y = 0
// and its body below. The line is a strip along the middle of the top, the edge a rim around the top's
// border, both lifted by `inlay` so they draw over the top.
struct SlabSettings {
    float width = 1.0f;
    float length = 1.0f;
    float thickness = 0.2f;
    float cornerRadius = 0.15f;  // clamped to half the smaller side
    int cornerSegments = 4;
    float lineWidth = 0.1f;
    float edgeWidth = 0.06f;
    float inlay = 0.002f;
};
struct SlabMeshes {
    MeshPtr base, line, edge;
    // The parts in the order the style lists them: base, line, edge.
    std::array<MeshPtr, 3> InOrder() const { return {base, line, edge}; }
};
SlabMeshes MakeRoundedSlab(const SlabSettings& settings = {});

// An upright disc in the xy plane (faces toward -z and +z), `thickness` along z, with a rim.
MeshPtr MakeCoin(float radius = 0.5f, float thickness = 0.08f, int segments = 24);

// An upright extruded star in the xy plane, one point straight up.
MeshPtr MakeStar(int points = 5, float outerRadius = 0.5f, float innerRadius = 0.22f,
                 float thickness = 0.08f);

}  // namespace sb
