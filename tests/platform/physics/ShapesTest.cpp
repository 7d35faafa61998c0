// Overlap tests between world shapes: depth, normal (from the second shape toward the first) and
// contact point for spheres, turned boxes and box pairs.
#include <gtest/gtest.h>

#include "platform/physics/Shapes.h"

namespace sb {
namespace {

// Takes the expected value first and allows tol on each axis separately.
void ExpectNear(Vector3 e, Vector3 a, float tol = 1e-4f) {
    EXPECT_NEAR(e.x, a.x, tol);
    EXPECT_NEAR(e.y, a.y, tol);
    EXPECT_NEAR(e.z, a.z, tol);
}

TEST(Shapes, SphereVsBoxTable) {
    // The third member is half extents: this box reaches from -1 to 1 on each axis, so its top
    // face lies at y = 1.
    const WorldBox unit{{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}};
    const WorldBox turned{{0, 0, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1}};
    struct Case {
        const char* name;
        WorldSphere sphere;
        WorldBox box;
        // Radius minus the distance from centre to surface, so a gap is negative: a sphere at y =
        // 2 with radius 0.5 is 1 away from the top face, giving -0.5.
        float depth;
        Vector3 normal;
        Vector3 point;
    };
    // Serves two rows: the distance from (2, 2) to the corner (1, 1), and the height of the turned
    // box's upper corner. With the centre inside, the distance to the nearest face is added
    // instead: 0.2 to x = -1 plus radius 0.5 gives 0.7.
    const float diag = std::sqrt(2.0f);
    const Case cases[] = {
        {"above, apart", {{0, 2, 0}, 0.5f}, unit, -0.5f, {0, 1, 0}, {0, 1, 0}},
        {"above, sunk", {{0.3f, 1.4f, 0}, 0.5f}, unit, 0.1f, {0, 1, 0}, {0.3f, 1, 0}},
        {"at a corner edge", {{2, 2, 0}, 1.5f}, unit, 1.5f - diag, {1 / diag, 1 / diag, 0}, {1, 1, 0}},
        {"centre inside, nearest face -x", {{-0.8f, 0.1f, 0}, 0.5f}, unit, 0.7f, {-1, 0, 0}, {-1, 0.1f, 0}},
        {"on a turned box's corner", {{0, 2, 0}, 0.6f}, turned, 0.6f - (2 - diag), {0, 1, 0}, {0, diag, 0}},
    };
    for (const Case& c : cases) {
        const Overlap o = SphereVsBox(c.sphere, c.box);
        EXPECT_NEAR(c.depth, o.depth, 1e-4f) << c.name;
        ExpectNear(c.normal, o.normal);
        ExpectNear(c.point, o.point);
    }
}

TEST(Shapes, SphereVsSphereAndBoxVsBox) {
    // The radii sum to 3.5 and the centres are 3 apart, so the depth is 0.5. The point lies on the
    // second sphere's surface, at z = 2.5.
    const Overlap s = SphereVsSphere({{0, 0, 3}, 1}, {{0, 0, 0}, 2.5f});
    EXPECT_NEAR(0.5f, s.depth, 1e-5f);
    ExpectNear({0, 0, 1}, s.normal);
    ExpectNear({0, 0, 2.5f}, s.point);

    // The floor's top is at y = 0, so the box below, spanning -0.1 to 0.9, sinks in by 0.1.
    const WorldBox floor{{0, -0.5f, 0}, Quaternion::Identity(), {5, 0.5f, 5}};
    const Overlap sunk = BoxVsBox({{1, 0.4f, 0}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}}, floor);
    EXPECT_NEAR(0.1f, sunk.depth, 1e-5f);
    ExpectNear({0, 1, 0}, sunk.normal);
    // Only the sign is checked here, as the exact gap depends on the tilt.
    const Overlap apart = BoxVsBox({{0, 3, 0}, Quaternion::Euler(30, 40, 0), {0.5f, 0.5f, 0.5f}}, floor);
    EXPECT_LT(apart.depth, 0);
    // A box turned 45 degrees about z resting on its edge: the separating depth uses its diagonal.
    const float h = 0.5f * std::sqrt(2.0f);
    const Overlap edge =
        BoxVsBox({{0, h - 0.05f, 0}, Quaternion::Euler(0, 0, 45), {0.5f, 0.5f, 0.5f}}, floor);
    EXPECT_NEAR(0.05f, edge.depth, 1e-4f);
    ExpectNear({0, 1, 0}, edge.normal);
}

TEST(Shapes, BoundsOfATurnedBoxEncloseItsCorners) {
    // Turning about y widens x and z to cos 45 + sin 45 = 1.414 and leaves the y half extent at
    // 0.5.
    const WorldBox b{{1, 2, 3}, Quaternion::Euler(0, 45, 0), {1, 0.5f, 1}};
    const Aabb a = BoundsOf(b);
    const float r = std::sqrt(2.0f);
    ExpectNear({1 - r, 1.5f, 3 - r}, a.min);
    ExpectNear({1 + r, 2.5f, 3 + r}, a.max);
    // The sphere's near side lies exactly on a.max.x, so rounding needs the small tolerance; the
    // next sphere is 0.1 further out, well beyond it.
    EXPECT_TRUE(a.Touches(BoundsOf(WorldSphere{{1 + r + 0.5f, 2, 3}, 0.5f}), 1e-4f));
    EXPECT_FALSE(a.Touches(BoundsOf(WorldSphere{{1 + r + 0.6f, 2, 3}, 0.5f}), 1e-4f));
}

}  // namespace
}  // namespace sb
