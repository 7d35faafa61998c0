// Signed distance functions of simple 2-D shapes (negative inside, positive outside, in the units of the
// point) and their combinations, used to draw the generated sprites with smooth edges.
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/Math.h"

namespace sb::sdf {

inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(Vector2 a) {
    return std::sqrt(Dot(a, a));
}

inline float Circle(Vector2 p, Vector2 c, float r) {
    return Len(p - c) - r;
}

// A box with rounded corners: centre, half size, corner radius.
inline float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    const Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A segment a-b with round ends, thickness 2r.
inline float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = Clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}

// A ring: centre, radius of its middle line, half thickness.
inline float Ring(Vector2 p, Vector2 c, float r, float halfThickness) {
    return std::fabs(Len(p - c) - r) - halfThickness;
}

// A closed polygon given by its vertices in order.
template <size_t N>
float Polygon(Vector2 p, const Vector2 (&v)[N]) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline float Union(std::initializer_list<float> ds) {
    return *std::min_element(ds.begin(), ds.end());
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// Point `p` rotated by -degrees about `c` (to test it against a shape rotated by +degrees).
inline Vector2 Unrotate(Vector2 p, Vector2 c, float degrees) {
    const float a = -degrees * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    const Vector2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

}  // namespace sb::sdf
