#include "platform/render/Frustum.h"

#include <cmath>

namespace sb {

Frustum::Frustum(const Matrix4& m) {
    // A point p is inside when -w <= x, y, z <= w for (x, y, z, w) = M p: each bound is a plane of rows.
    auto row = [&](int r) { return Vector4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    auto add = [](Vector4 a, Vector4 b, float s) {
        return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    const Vector4 rows[6] = {add(w, x, 1),  add(w, x, -1), add(w, y, 1),
                             add(w, y, -1), add(w, z, 1),  add(w, z, -1)};
    for (int i = 0; i < 6; ++i) {
        Plane& p = planes_[i];
        p.normal = {rows[i].x, rows[i].y, rows[i].z};
        p.d = rows[i].w;
        p.length = std::sqrt(Vector3::Dot(p.normal, p.normal));
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The box's corner furthest along the inward normal.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (Vector3::Dot(p.normal, box.center) + p.d + reach < 0) return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (Vector3::Dot(p.normal, centre) + p.d + radius * p.length < 0) return false;
    return true;
}

}  // namespace sb
