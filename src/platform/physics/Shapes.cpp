/*
 * Measures how far two world-space shapes overlap and which way to push the first out of the
 * second, and computes the axis-aligned bounds for skipping distant pairs. The tests do not stop
 * early when shapes are apart, so a caller must judge by depth; normal and point are filled in
 * either way. No function here keeps state between calls.
 */
#include "platform/physics/Shapes.h"

#include <cmath>

namespace sb {

namespace {

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vector3 UnitAxis(int i) {
    return i == 0 ? Vector3{1, 0, 0} : (i == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, 1});
}

}  // namespace

Overlap SphereVsSphere(const WorldSphere& a, const WorldSphere& b) {
    const Vector3 d = a.center - b.center;
    const float dist = d.Length();
    Overlap o;
    // Coinciding centres give no direction, so up is used and a division by almost zero is
    // avoided. Radii 1 and 0.5 with centres 1.2 apart give depth 0.3.
    o.normal = dist > 1e-6f ? d / dist : Vector3::Up();
    o.depth = a.radius + b.radius - dist;
    o.point = b.center + o.normal * b.radius;
    return o;
}

Overlap SphereVsBox(const WorldSphere& a, const WorldBox& b) {
    const Quaternion inv = b.rotation.Inverse();
    const Vector3 local = inv * (a.center - b.center);
    // The point of the box nearest to the sphere's centre, in box axes. It equals local when the
    // centre is inside, which makes dist 0 and leads to the face search below.
    const Vector3 clamped{Clamp(local.x, -b.half.x, b.half.x), Clamp(local.y, -b.half.y, b.half.y),
                          Clamp(local.z, -b.half.z, b.half.z)};
    Overlap o;
    const Vector3 diff = local - clamped;
    const float dist = diff.Length();
    if (dist > 1e-6f) {
        o.normal = b.rotation * (diff / dist);
        o.depth = a.radius - dist;
        o.point = b.center + b.rotation * clamped;
        return o;
    }
    // The centre is inside the box: leave through the nearest face.
    int best = 0;
    float bestGap = b.half.x - std::fabs(local.x);
    for (int i = 1; i < 3; ++i) {
        const float gap = Axis(b.half, i) - std::fabs(Axis(local, i));
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    const Vector3 n = UnitAxis(best) * (Axis(local, best) < 0 ? -1.0f : 1.0f);
    o.normal = b.rotation * n;
    // The centre must first reach the face and then go one radius beyond it. With half extents (1,
    // 2, 3), local (0.8, 0, 0) and radius 0.5, the gaps are 0.2, 2 and 3, so the push is 0.7 along
    // +x and the centre ends at 1.5.
    o.depth = a.radius + bestGap;
    Vector3 onFace = local;
    (best == 0   ? onFace.x
     : best == 1 ? onFace.y
                 : onFace.z) = Axis(b.half, best) * (Axis(local, best) < 0 ? -1.0f : 1.0f);
    o.point = b.center + b.rotation * onFace;
    return o;
}

Overlap BoxVsBox(const WorldBox& a, const WorldBox& b) {
    const Vector3 axesA[3] = {a.rotation * UnitAxis(0), a.rotation * UnitAxis(1), a.rotation * UnitAxis(2)};
    const Vector3 axesB[3] = {b.rotation * UnitAxis(0), b.rotation * UnitAxis(1), b.rotation * UnitAxis(2)};
    const Vector3 d = a.center - b.center;
    auto radius = [](const Vector3 axes[3], Vector3 half, Vector3 n) {
        return std::fabs(Vector3::Dot(axes[0], n)) * half.x + std::fabs(Vector3::Dot(axes[1], n)) * half.y +
               std::fabs(Vector3::Dot(axes[2], n)) * half.z;
    };
    Overlap o;
    o.depth = 1e30f;
    auto test = [&](Vector3 n) {
        const float len = n.Length();
        if (len < 1e-5f) return;  // parallel edges give no axis
        n = n / len;
        const float dist = Vector3::Dot(d, n);
        const float depth = radius(axesA, a.half, n) + radius(axesB, b.half, n) - std::fabs(dist);
        // Strictly less, so on a tie the axis tested first wins: A's faces, then B's, then the
        // edge pairs.
        if (depth < o.depth) {
            o.depth = depth;
            // d runs from b to a, so a negative projection means the axis points away from a and
            // must be flipped.
            o.normal = dist < 0 ? -n : n;
        }
    };
    for (const Vector3& n : axesA)
        test(n);
    for (const Vector3& n : axesB)
        test(n);
    for (const Vector3& ea : axesA)
        for (const Vector3& eb : axesB)
            test(Vector3::Cross(ea, eb));
    // An approximate contact point: the point of B's box nearest to A's centre.
    const Vector3 local = b.rotation.Inverse() * d;
    const Vector3 clamped{Clamp(local.x, -b.half.x, b.half.x), Clamp(local.y, -b.half.y, b.half.y),
                          Clamp(local.z, -b.half.z, b.half.z)};
    o.point = b.center + b.rotation * clamped;
    return o;
}

Aabb BoundsOf(const WorldSphere& s) {
    const Vector3 r{s.radius, s.radius, s.radius};
    return {s.center - r, s.center + r};
}

Aabb BoundsOf(const WorldBox& b) {
    const Vector3 x = b.rotation * Vector3{b.half.x, 0, 0}, y = b.rotation * Vector3{0, b.half.y, 0},
                  z = b.rotation * Vector3{0, 0, b.half.z};
    // Sums what each rotated half axis reaches along a world axis. A box of half extents 1 turned
    // 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
    const Vector3 e{std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                    std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                    std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
    return {b.center - e, b.center + e};
}

}  // namespace sb
