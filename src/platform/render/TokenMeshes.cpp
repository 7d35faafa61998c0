// Collectable shapes: the coin (a disc with a rim) and the star (an extruded star), both upright in xy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace sb {

namespace {

// Extrudes a closed outline (xy, star-shaped around the origin, in order of increasing angle) along z:
// a front fan facing -z, a back fan facing +z, and side quads with the given normals per outline point
// (smooth) or per edge (flat).
MeshPtr Extrude(const std::vector<Vector2>& outline, float thickness, bool smoothSides, const char* name) {
    const float hz = std::max(thickness, 0.0f) * 0.5f;
    const auto n = static_cast<uint32_t>(outline.size());
    float extent = 1e-6f;
    for (Vector2 p : outline)
        extent = std::max(extent, std::max(std::fabs(p.x), std::fabs(p.y)));
    auto uv = [&](Vector2 p) { return Vector2{p.x / (2 * extent) + 0.5f, p.y / (2 * extent) + 0.5f}; };
    MeshBuilder b;
    // Increasing angle seen from -z runs counter-clockwise, so the front fan walks the outline backwards.
    const uint32_t front = b.AddVertex({0, 0, -hz}, {0, 0, -1}, {0.5f, 0.5f});
    for (Vector2 p : outline)
        b.AddVertex({p.x, p.y, -hz}, {0, 0, -1}, uv(p));
    for (uint32_t i = 0; i < n; ++i)
        b.AddTriangle(front, front + 1 + (i + 1) % n, front + 1 + i);
    const uint32_t back = b.AddVertex({0, 0, hz}, {0, 0, 1}, {0.5f, 0.5f});
    for (Vector2 p : outline)
        b.AddVertex({p.x, p.y, hz}, {0, 0, 1}, uv(p));
    for (uint32_t i = 0; i < n; ++i)
        b.AddTriangle(back, back + 1 + i, back + 1 + (i + 1) % n);
    if (hz > 0) {
        for (uint32_t i = 0; i < n; ++i) {
            const Vector2 p = outline[i], q = outline[(i + 1) % n];
            Vector3 np, nq;
            if (smoothSides) {
                np = Vector3{p.x, p.y, 0}.Normalized();
                nq = Vector3{q.x, q.y, 0}.Normalized();
            } else {
                np = nq = Vector3{q.y - p.y, p.x - q.x, 0}.Normalized();  // outward for increasing angle
            }
            const uint32_t a = b.AddVertex({p.x, p.y, -hz}, np, {float(i) / float(n), 0});
            b.AddVertex({p.x, p.y, hz}, np, {float(i) / float(n), 1});
            b.AddVertex({q.x, q.y, hz}, nq, {float(i + 1) / float(n), 1});
            b.AddVertex({q.x, q.y, -hz}, nq, {float(i + 1) / float(n), 0});
            b.AddQuad(a, a + 3, a + 2, a + 1);  // clockwise seen from outside
        }
    }
    return b.Build(name);
}

}  // namespace

MeshPtr MakeCoin(float radius, float thickness, int segments) {
    segments = std::max(segments, 3);
    radius = std::max(radius, 1e-4f);
    std::vector<Vector2> outline;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return Extrude(outline, thickness, true, "Coin");
}

MeshPtr MakeStar(int points, float outerRadius, float innerRadius, float thickness) {
    points = std::max(points, 2);
    outerRadius = std::max(outerRadius, 1e-4f);
    innerRadius = std::clamp(innerRadius, 1e-5f, outerRadius);
    std::vector<Vector2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = kPi * 0.5f + kPi * float(i) / float(points);  // the first point straight up
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return Extrude(outline, thickness, false, "Star");
}

}  // namespace sb
