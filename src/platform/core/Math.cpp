/*
 * Implements the rotations and matrices declared in the header. Rotations are built and combined
 * as unit quaternions, and TRS turns one into a matrix together with scale and translation.
 * Matrices act on column vectors, so in a product the right factor applies first, for quaternions
 * as well. Guards for zero lengths, rounding and singular matrices return a usable value where the
 * plain formula would give NaN or infinity.
 */
#include "platform/core/Math.h"

namespace sb {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // A zero axis has no direction: no rotation (a unit quaternion, so products stay rotations).
    if (axis.SqrLength() < 1e-24f) return Identity();
    Vector3 n = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about Up gives s = 0.7071 and the result (0,
    // 0.7071, 0, 0.7071).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // z first, then x, then y: q = qy * qx * qz
    Quaternion qx = AngleAxis(d.x, Vector3::Right());
    Quaternion qy = AngleAxis(d.y, Vector3::Up());
    Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return (qy * qx * qz).Normalized();
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and becomes 270 by the
// addition. Values within 0.0001 of a full turn become 0, so that rounding noise just below zero
// does not show up as almost 360.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix of q = qy*qx*qz; m12 = -sin(x)
    Quaternion q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m12 = 2 * (yz - wx);  // row 1, col 2
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(2 * (xz + wy), 1 - 2 * (xx + yy));  // m02, m22
        ez = std::atan2(2 * (xy + wz), 1 - 2 * (xx + zz));  // m10, m11
    } else {
        // gimbal lock: put everything in y
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        // With x at 90 or -90 degrees, y and z turn about the same line and just their combination
        // is known. With z set to 0, the first matrix column is (cos y, 0, -sin y), from which
        // atan2 recovers y.
        ey = std::atan2(-2 * (xz - wy), 1 - 2 * (yy + zz));
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

// Expands q * v * inverse(q) into two cross products, which is cheaper than two quaternion
// products. It holds for unit quaternions.
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    d = std::min(d, 1.0f);
    // Near 1, acos magnifies rounding errors. The cutoff makes rotations less than about 0.16
    // degrees apart count as equal, and RotateTowards then lands exactly on its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal inputs sin(theta) approaches zero and the division below would lose
    // precision, so a straight blend, normalized again, takes its place.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // With 90 degrees to go and a maximum of 30, Slerp gets t = 1/3. The zero test keeps a
    // negative maximum from leading to a division by zero.
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

// Scales first, then rotates, then translates. The first three columns are the rotated axes times
// their scale; q must have unit length, or it would add a scale of its own.
Matrix4 Matrix4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    Matrix4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4 r;
    float t = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
    // A new matrix is the identity, and the 1 left in m[15] would spoil w, which has to equal the
    // view depth.
    for (float& v : r.m)
        v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Depth runs from -1 at the near plane to 1 at the far one after the division by w. With n = 1
    // and f = 3, m[10] is 2 and m[14] is -3: z = 1 gives -1/1 and z = 3 gives 3/3.
    r.m[10] = (f + n) / (f - n);  // left-handed: z forward maps to positive depth
    r.m[11] = 1;
    r.m[14] = -2 * f * n / (f - n);
    return r;
}

// Sets just the entries that differ from the identity. With l = 0 and rt = 1080, x = 0 maps to -1
// and x = 1080 to 1; opposite edges must differ, or the divisions fail.
Matrix4 Matrix4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = 2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Matrix4 Matrix4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).Normalized();
    // up must not be parallel to the view direction, nor eye equal to target: s would be zero and
    // the matrix would flatten everything along that axis.
    Vector3 s = Vector3::Cross(up, f).Normalized();
    Vector3 u = Vector3::Cross(f, s);
    Matrix4 r;
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = f.x;
    r.m[6] = f.y;
    r.m[10] = f.z;
    r.m[12] = -Vector3::Dot(s, eye);
    r.m[13] = -Vector3::Dot(u, eye);
    r.m[14] = -Vector3::Dot(f, eye);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

// Leaves out the bottom row and does no division by w, so it suits affine matrices; projecting a
// point takes Multiply with w = 1.
Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Ignores the translation, as directions and offsets need.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector4 Matrix4::Multiply(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Matrix4 Matrix4::InverseAffine() const {
    // Invert the 3x3 part, then the translation.
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    // Cofactors of the first row; they give the determinant and, divided by it, the first column
    // of the inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // The limit is absolute: a uniform scale below about 2e-7 already counts as singular.
    if (std::fabs(det) < 1e-20f) return Identity();
    float inv = 1.0f / det;
    Matrix4 r;
    r.At(0, 0) = A * inv;
    r.At(0, 1) = -(b * i - c * h) * inv;
    r.At(0, 2) = (b * f - c * e) * inv;
    r.At(1, 0) = B * inv;
    r.At(1, 1) = (a * i - c * g) * inv;
    r.At(1, 2) = -(a * f - c * d) * inv;
    r.At(2, 0) = C * inv;
    r.At(2, 1) = -(a * h - b * g) * inv;
    r.At(2, 2) = (a * e - b * d) * inv;
    Vector3 t{m[12], m[13], m[14]};
    // Undoing the move comes after undoing the 3x3 part, so the translation is inverted through r:
    // scale 2 with translation 4 becomes scale 0.5 with translation -2.
    Vector3 it = r.MultiplyVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

}  // namespace sb
