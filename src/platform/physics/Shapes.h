// World-space shapes as the physics step sees them in one step, and the overlap tests between them.
// An overlap gives the depth (negative: apart by that much), the normal pointing from the second shape
// toward the first, and a point of the contact (on the surface of the box, or of the second sphere).
#pragma once
#include "platform/core/Math.h"

namespace sb {

struct WorldSphere {
    Vector3 center;
    float radius = 0;
};

struct WorldBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 half;  // half extents along the box's own axes
};

struct Overlap {
    float depth = -1;
    Vector3 normal{0, 1, 0};
    Vector3 point;
};

Overlap SphereVsSphere(const WorldSphere& a, const WorldSphere& b);
Overlap SphereVsBox(const WorldSphere& a, const WorldBox& b);
// Separating-axis test of two oriented boxes; the normal is the axis of least overlap.
Overlap BoxVsBox(const WorldBox& a, const WorldBox& b);

// Axis-aligned bounds, for the quick rejection before an overlap test.
struct Aabb {
    Vector3 min, max;
    bool Touches(const Aabb& o, float margin) const {
        return min.x <= o.max.x + margin && o.min.x <= max.x + margin && min.y <= o.max.y + margin &&
               o.min.y <= max.y + margin && min.z <= o.max.z + margin && o.min.z <= max.z + margin;
    }
};
Aabb BoundsOf(const WorldSphere& s);
Aabb BoundsOf(const WorldBox& b);

}  // namespace sb
