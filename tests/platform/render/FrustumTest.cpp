// Which boxes and spheres a camera's frustum keeps: a perspective and an orthographic camera, each
// with shapes inside, straddling an edge, and wholly beyond each of its six planes.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/render/Frustum.h"

namespace sb {
namespace {

TEST(FrustumTest, KeepsWhatMayBeSeenAndDropsWhatIsBeyondAPlane) {
    // Looking along +z from the origin: 60° high, 9:16, from 0.3 to 90. At z = 10 the view is
    // ±5.77 high and ±3.25 wide; the orthographic one is ±4 high and ±2.25 wide at any depth.
    const Frustum perspective(Matrix4::Perspective(60, 9.0f / 16.0f, 0.3f, 90));
    const Frustum orthographic(Matrix4::Orthographic(-2.25f, 2.25f, -4, 4, 0.3f, 90));
    struct Case {
        const char* what;
        Bounds box;
        bool perspectiveKeeps, orthographicKeeps;
    };
    const Case cases[] = {
        {"ahead", {{0, 0, 10}, {1, 1, 1}}, true, true},
        {"behind", {{0, 0, -10}, {1, 1, 1}}, false, false},
        {"straddling the near plane", {{0, 0, 0}, {1, 1, 1}}, true, true},
        {"beyond the far plane", {{0, 0, 95}, {1, 1, 1}}, false, false},
        {"straddling the far plane", {{0, 0, 90}, {1, 1, 1}}, true, true},
        {"off to the left", {{-6, 0, 10}, {1, 1, 1}}, false, false},
        {"off to the right", {{6, 0, 10}, {1, 1, 1}}, false, false},
        {"above", {{0, 8, 10}, {1, 1, 1}}, false, false},
        {"below", {{0, -8, 10}, {1, 1, 1}}, false, false},
        {"crossing the top edge", {{0, 6.2f, 10}, {1, 1, 1}}, true, false},
        {"wide enough to cross the whole view", {{0, 0, 40}, {500, 0.1f, 0.1f}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(perspective.Intersects(c.box), c.perspectiveKeeps);
        EXPECT_EQ(orthographic.Intersects(c.box), c.orthographicKeeps);
        // A sphere that holds the box is kept wherever the box is.
        if (c.perspectiveKeeps) {
            EXPECT_TRUE(perspective.IntersectsSphere(c.box.center, 1.74f));
        }
    }
    EXPECT_FALSE(perspective.IntersectsSphere({0, 0, -3}, 1)) << "behind";
    EXPECT_TRUE(perspective.IntersectsSphere({0, 6.3f, 10}, 1)) << "its edge reaches over the top";
    EXPECT_FALSE(perspective.IntersectsSphere({0, 7.5f, 10}, 1)) << "wholly above";
}

}  // namespace
}  // namespace sb
