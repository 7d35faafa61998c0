// An axis-aligned box given by its centre and half-size, for mesh and renderer bounds.
#pragma once
#include "platform/core/Math.h"

namespace sb {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p, float eps = 1e-5f) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x - eps && p.y >= lo.y - eps && p.z >= lo.z - eps && p.x <= hi.x + eps &&
               p.y <= hi.y + eps && p.z <= hi.z + eps;
    }
    // The world-space box around this local box under an affine transform.
    Bounds Transformed(const Matrix4& m) const {
        const Vector3 c = m.MultiplyPoint(center);
        Vector3 e;
        for (int row = 0; row < 3; ++row) {
            const float v = std::fabs(m.At(row, 0)) * extents.x + std::fabs(m.At(row, 1)) * extents.y +
                            std::fabs(m.At(row, 2)) * extents.z;
            (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
        }
        return {c, e};
    }
};

}  // namespace sb
