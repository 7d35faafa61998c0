// The rounded platform slab and its line and rim parts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace sb {

namespace {

struct OutlinePoint {
    float x, z;    // position in the xz plane
    float nx, nz;  // outward direction (the corner's radial direction)
};

// A rounded rectangle of half sizes (hx, hz) and corner radius r, walked so that a fan over it faces +y.
// Every outline made with the same `segments` has the same number of points at the same angles;
// `segments` 0 gives one point per corner.
std::vector<OutlinePoint> RoundedOutline(float hx, float hz, float r, int segments) {
    std::vector<OutlinePoint> pts;
    const float cx = hx - r, cz = hz - r;
    const float centres[4][2] = {{cx, cz}, {cx, -cz}, {-cx, -cz}, {-cx, cz}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = 90.0f - 90.0f * corner;  // degrees, measured from +x toward +z, decreasing
        for (int s = 0; s <= segments; ++s) {
            // Without segments (a square corner) the single point's direction is the diagonal.
            const float step = segments > 0 ? 90.0f * float(s) / float(segments) : 45.0f;
            const float a = (start - step) * kDegToRad;
            const float c = std::cos(a), sn = std::sin(a);
            pts.push_back({centres[corner][0] + r * c, centres[corner][1] + r * sn, c, sn});
        }
    }
    return pts;
}

}  // namespace

SlabMeshes MakeRoundedSlab(const SlabSettings& in) {
    const float hx = std::max(in.width, 1e-4f) * 0.5f, hz = std::max(in.length, 1e-4f) * 0.5f;
    const float t = std::max(in.thickness, 0.0f);
    const float r = std::clamp(in.cornerRadius, 0.0f, std::min(hx, hz));
    const int seg = r > 1e-6f ? std::max(in.cornerSegments, 1) : 0;
    const std::vector<OutlinePoint> outline = RoundedOutline(hx, hz, r, seg);
    const auto n = static_cast<uint32_t>(outline.size());
    auto topUv = [&](float x, float z) { return Vector2{x / (2 * hx) + 0.5f, z / (2 * hz) + 0.5f}; };

    SlabMeshes out;
    {
        MeshBuilder b;
        // Top: a fan around the centre, facing +y.
        const uint32_t top = b.AddVertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
        for (const OutlinePoint& p : outline)
            b.AddVertex({p.x, 0, p.z}, {0, 1, 0}, topUv(p.x, p.z));
        for (uint32_t i = 0; i < n; ++i)
            b.AddTriangle(top, top + 1 + i, top + 1 + (i + 1) % n);
        // Bottom: the same fan reversed, facing -y.
        const uint32_t bottom = b.AddVertex({0, -t, 0}, {0, -1, 0}, {0.5f, 0.5f});
        for (const OutlinePoint& p : outline)
            b.AddVertex({p.x, -t, p.z}, {0, -1, 0}, topUv(p.x, p.z));
        for (uint32_t i = 0; i < n; ++i)
            b.AddTriangle(bottom, bottom + 1 + (i + 1) % n, bottom + 1 + i);
        // Sides: smooth normals around the corners.
        if (t > 0) {
            const uint32_t side = b.VertexCount();
            for (uint32_t i = 0; i <= n; ++i) {
                const OutlinePoint& p = outline[i % n];
                const float u = float(i) / float(n);
                b.AddVertex({p.x, 0, p.z}, {p.nx, 0, p.nz}, {u, 1});
                b.AddVertex({p.x, -t, p.z}, {p.nx, 0, p.nz}, {u, 0});
            }
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t a = side + 2 * i;  // top i, bottom i, bottom i+1, top i+1
                b.AddQuad(a, a + 1, a + 3, a + 2);
            }
        }
        out.base = b.Build("SlabBase");
    }
    {
        MeshBuilder b;
        const float lx = std::clamp(in.lineWidth, 0.0f, 2 * hx) * 0.5f, lz = std::max(hz - r, 0.0f);
        const float y = in.inlay;
        b.AddFlatQuad({-lx, y, -lz}, {-lx, y, lz}, {lx, y, lz}, {lx, y, -lz});
        out.line = b.Build("SlabLine");
    }
    {
        MeshBuilder b;
        const float ew = std::clamp(in.edgeWidth, 0.0f, std::min(hx, hz));
        const std::vector<OutlinePoint> inner = RoundedOutline(hx - ew, hz - ew, std::max(r - ew, 0.0f), seg);
        const float y = in.inlay;
        for (uint32_t i = 0; i < n; ++i) {
            b.AddVertex({outline[i].x, y, outline[i].z}, {0, 1, 0}, {float(i) / float(n), 1});
            b.AddVertex({inner[i].x, y, inner[i].z}, {0, 1, 0}, {float(i) / float(n), 0});
        }
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = 2 * i, next = 2 * ((i + 1) % n);  // outer i, outer i+1, inner i+1, inner i
            b.AddQuad(a, next, next + 1, a + 1);
        }
        out.edge = b.Build("SlabEdge");
    }
    return out;
}

}  // namespace sb
