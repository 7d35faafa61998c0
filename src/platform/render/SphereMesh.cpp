// The ball: a latitude-longitude sphere with two volume-keeping blend shapes (squashed, stretched).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace sb {

namespace {

// Offsets that turn the unit-sphere vertex (position p on radius r, normal n) into the ellipsoid with
// height factor `h` and width factor 1/sqrt(h).
void EllipsoidDeltas(const std::vector<Vertex>& base, float h, std::vector<Vector3>& dp,
                     std::vector<Vector3>& dn) {
    const float w = 1.0f / std::sqrt(h);
    const Vector3 scale{w, h, w};
    dp.resize(base.size());
    dn.resize(base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        const Vertex& v = base[i];
        dp[i] = Vector3::Scale(v.position, scale) - v.position;
        // The normal of a scaled surface is scaled by the inverse factors.
        const Vector3 n{v.normal.x / w, v.normal.y / h, v.normal.z / w};
        dn[i] = n.Normalized() - v.normal;
    }
}

}  // namespace

MeshPtr MakeSphere(const SphereSettings& s) {
    const int segments = std::max(s.segments, 3), rings = std::max(s.rings, 2);
    const float radius = std::max(s.radius, 1e-4f);
    MeshBuilder b;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * float(i) / float(rings);  // 0 at the top pole
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * kPi * float(j) / float(segments);
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            b.AddVertex(n * radius, n, {float(j) / float(segments), 1.0f - float(i) / float(rings)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = uint32_t(i) * stride + uint32_t(j), bb = a + 1, c = a + stride + 1,
                           d = a + stride;
            if (i > 0) b.AddTriangle(a, bb, c);         // the top ring's a and b are both the pole
            if (i < rings - 1) b.AddTriangle(a, c, d);  // the bottom ring's c and d are both the pole
        }
    const std::vector<Vertex> base = b.Vertices();
    MeshPtr mesh = b.Build("Sphere");
    std::vector<Vector3> dp, dn;
    EllipsoidDeltas(base, std::max(s.squashHeight, 1e-3f), dp, dn);
    mesh->AddBlendShape("Squash", dp, dn);
    EllipsoidDeltas(base, std::max(s.stretchHeight, 1e-3f), dp, dn);
    mesh->AddBlendShape("Stretch", dp, dn);
    return mesh;
}

}  // namespace sb
