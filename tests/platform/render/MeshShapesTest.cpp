// Generated meshes: counts, indices in range, unit normals whose faces are wound to match them, uvs in
// the unit square, and bounds of the expected size, for every shape; then the sphere's blend shapes
// and the mesh's refusal of broken geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

namespace sb {
namespace {

void ExpectVectorNear(Vector3 expected, Vector3 actual, float tol = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Every non-degenerate triangle's winding normal (clockwise from the front) points the way its vertex
// normals do; normals are unit length; uvs lie in [0, 1].
void ExpectWellFormed(const Mesh& mesh, const std::string& label) {
    SCOPED_TRACE(label);
    ASSERT_GT(mesh.TriangleCount(), 0);
    auto verts = mesh.Vertices();
    auto idx = mesh.Indices();
    for (uint32_t i : idx)
        ASSERT_LT(i, verts.size());
    int misWound = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vertex &a = verts[idx[t]], &b = verts[idx[t + 1]], &c = verts[idx[t + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (face.Length() < 1e-7f) continue;  // degenerate (a collapsed corner)
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0) ++misWound;
    }
    EXPECT_EQ(0, misWound);
    for (const Vertex& v : verts) {
        EXPECT_NEAR(1.0f, v.normal.Length(), 1e-4f);
        EXPECT_TRUE(v.uv.x >= -1e-5f && v.uv.x <= 1 + 1e-5f && v.uv.y >= -1e-5f && v.uv.y <= 1 + 1e-5f);
    }
    uint32_t covered = 0;
    for (const SubMesh& s : mesh.SubMeshes())
        covered += s.indexCount;
    EXPECT_EQ(idx.size(), covered);
}

struct ShapeCase {
    std::string name;
    std::function<MeshPtr()> make;
    int vertices;
    int triangles;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

TEST(MeshShapes, EveryShapeIsWellFormedWithExpectedSize) {
    const SlabMeshes slab = MakeRoundedSlab({.width = 2,
                                             .length = 4,
                                             .thickness = 0.5f,
                                             .cornerRadius = 0.25f,
                                             .cornerSegments = 3,
                                             .lineWidth = 0.2f,
                                             .edgeWidth = 0.1f,
                                             .inlay = 0.01f});
    const SlabMeshes square = MakeRoundedSlab({.width = 1, .length = 1, .cornerRadius = 0});
    const float starTop = 0.5f, starBottom = -0.5f * std::cos(36.0f * kDegToRad);
    // Outline points: 4 corners x (segments + 1). Slab base: 2 fans (1 + n vertices, n triangles) + sides
    // (2(n + 1) vertices, 2n triangles). Edge ring: 2n vertices, 2n triangles.
    const int n = 16;
    const std::vector<ShapeCase> cases = {
        {"box",
         [] {
             return MakeBox({2, 4, 6});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3}},
        {"quad",
         [] {
             return MakeQuad({3, 1});
         },
         4,
         2,
         {-1.5f, -0.5f, 0},
         {1.5f, 0.5f, 0}},
        {"sphere",
         [] { return MakeSphere({.radius = 2, .segments = 8, .rings = 4}); },
         9 * 5,
         8 * 2 * 3,
         {-2, -2, -2},
         {2, 2, 2}},
        {"slab base",
         [&] { return slab.base; },
         2 * (1 + n) + 2 * (n + 1),
         4 * n,
         {-1, -0.5f, -2},
         {1, 0, 2}},
        {"slab line", [&] { return slab.line; }, 4, 2, {-0.1f, 0.01f, -1.75f}, {0.1f, 0.01f, 1.75f}},
        {"slab edge", [&] { return slab.edge; }, 2 * n, 2 * n, {-1, 0.01f, -2}, {1, 0.01f, 2}},
        {"square slab",
         [&] { return square.base; },
         2 * 5 + 2 * 5,
         16,
         {-0.5f, -0.2f, -0.5f},
         {0.5f, 0, 0.5f}},
        {"square edge", [&] { return square.edge; }, 8, 8, {-0.5f, 0.002f, -0.5f}, {0.5f, 0.002f, 0.5f}},
        {"coin",
         [] { return MakeCoin(0.5f, 0.1f, 12); },
         2 * 13 + 4 * 12,
         12 * 4,
         {-0.5f, -0.5f, -0.05f},
         {0.5f, 0.5f, 0.05f}},
        {"star",
         [] { return MakeStar(5, 0.5f, 0.2f, 0.1f); },
         2 * 11 + 4 * 10,
         10 * 4,
         {-0.4755f, starBottom, -0.05f},
         {0.4755f, starTop, 0.05f}},
    };
    for (const ShapeCase& c : cases) {
        MeshPtr mesh = c.make();
        ExpectWellFormed(*mesh, c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.vertices, mesh->VertexCount());
        EXPECT_EQ(c.triangles, mesh->TriangleCount());
        ExpectVectorNear(c.boundsMin, mesh->GetBounds().Min(), 1e-3f);
        ExpectVectorNear(c.boundsMax, mesh->GetBounds().Max(), 1e-3f);
    }
}

TEST(MeshShapes, SlabPartsComeInStyleOrderAndCornersAreRound) {
    const SlabMeshes slab =
        MakeRoundedSlab({.width = 2, .length = 2, .cornerRadius = 0.5f, .cornerSegments = 8});
    const auto parts = slab.InOrder();
    EXPECT_EQ(slab.base, parts[0]);
    EXPECT_EQ(slab.line, parts[1]);
    EXPECT_EQ(slab.edge, parts[2]);
    // Every top vertex lies inside the rounded outline: no point beyond the corner arc.
    for (const Vertex& v : slab.base->Vertices()) {
        const float dx = std::max(std::fabs(v.position.x) - 0.5f, 0.0f);
        const float dz = std::max(std::fabs(v.position.z) - 0.5f, 0.0f);
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 0.5f + 1e-4f);
    }
    // A radius larger than the slab allows is clamped to half the shorter side.
    const SlabMeshes round = MakeRoundedSlab({.width = 1, .length = 3, .cornerRadius = 10});
    ExpectWellFormed(*round.base, "clamped radius");
    EXPECT_NEAR(1.5f, round.base->GetBounds().Max().z, 1e-4f);
}

TEST(MeshShapes, SphereBlendShapesSquashAndStretchKeepingVolume) {
    const MeshPtr sphere = MakeSphere({.radius = 1, .squashHeight = 0.5f, .stretchHeight = 2});
    ASSERT_EQ(2, sphere->BlendShapeCount());
    EXPECT_EQ(0, sphere->BlendShapeIndex("Squash"));
    EXPECT_EQ(1, sphere->BlendShapeIndex("Stretch"));
    EXPECT_EQ(-1, sphere->BlendShapeIndex("Wobble"));

    auto extents = [&](std::vector<float> weights) {
        std::vector<Vertex> out;
        sphere->ApplyBlendShapes(weights, out);
        Vector3 hi;
        for (const Vertex& v : out) {
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(1.0f, v.normal.Length(), 1e-4f);
        }
        return hi;
    };
    struct Case {
        std::vector<float> weights;
        float height;  // half height
        float width;   // half width
    };
    const float w = 1.0f / std::sqrt(0.5f);
    const Case cases[] = {
        {{}, 1, 1},
        {{0, 0}, 1, 1},
        {{100, 0}, 0.5f, w},
        {{150, 0}, 0.5f, w},  // clamped to 100
        {{-20, 0}, 1, 1},     // clamped to 0
        {{50, 0}, 0.75f, (1 + w) / 2},
        {{0, 100}, 2, 1 / std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        const Vector3 hi = extents(c.weights);
        EXPECT_NEAR(c.height, hi.y, 1e-3f) << c.weights.size();
        EXPECT_NEAR(c.width, hi.x, 2e-2f) << c.weights.size();  // the widest ring vertex
    }
    // The squashed normal at the equator still points sideways; near the top it tilts toward up.
    std::vector<Vertex> out;
    sphere->ApplyBlendShapes(std::vector<float>{100, 0}, out);
    const size_t nearTop = 25 + 2;  // second ring (24 segments + 1 vertices per ring)
    const Vertex& top = out[nearTop];
    const Vertex& base = sphere->Vertices()[nearTop];
    EXPECT_GT(top.normal.y, base.normal.y);
}

TEST(Mesh, RefusesBrokenGeometryAndKeepsTheOld) {
    MeshPtr mesh = MakeQuad();
    const uint64_t version = mesh->Version();
    LogCapture log;
    std::vector<Vertex> three(3);
    EXPECT_FALSE(mesh->SetGeometry(three, {0, 1}));                      // not whole triangles
    EXPECT_FALSE(mesh->SetGeometry(three, {0, 1, 3}));                   // index past the vertices
    EXPECT_FALSE(mesh->SetGeometry(three, {0, 1, 2}, {{0, 6}}));         // sub-mesh past the indices
    EXPECT_FALSE(mesh->AddBlendShape("bad", {Vector3{}}, {Vector3{}}));  // wrong delta count
    EXPECT_EQ(4u, log.Count(LogLevel::Error));
    EXPECT_EQ(4, mesh->VertexCount());
    EXPECT_EQ(version, mesh->Version());
    EXPECT_TRUE(mesh->SetGeometry(three, {0, 1, 2}));
    EXPECT_GT(mesh->Version(), version);
}

}  // namespace
}  // namespace sb
