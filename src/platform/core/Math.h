// Small value types of the engine: 2/3/4-vectors, quaternions (Euler helpers in degrees), 4x4 affine
// matrices, colours and rectangles, plus the scalar helpers the game and the tweens share.
//
// Conventions: left-handed, y up, z forward (the track scrolls along z). Euler angles are degrees and
// are applied z first, then x, then y (roll, pitch, yaw), so yaw never disturbs the pitch axis.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sb {

constexpr float kPi = 3.14159265358979323846f;
// Functions here take and return angles in degrees; these factors convert right around the
// trigonometric calls, which work in radians.
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Does not limit t, so it extrapolates: from 10 to 20 with t = 1.5 gives 25. Use LerpClamped to
// stay between the ends.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float LerpClamped(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// The share of the way from a to b at which v lies, limited to 0..1. It also works downwards: a =
// 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25. Equal ends return 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// The tolerance is absolute and does not grow with the values. From 128 upwards neighbouring
// floats lie further apart than the default, so there it amounts to exact equality.
inline bool NearlyEqual(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
// Moves `current` toward `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot and lets callers test for arrival with ==: from 5
    // toward 6 by 2 gives exactly 6. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// A pair of floats, passed by value and zero by default. Division does not check for a zero
// divisor.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison without tolerance. The touch code relies on it to tell a resting finger,
    // whose delta is exactly zero, from a moving one.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Not clamped; t outside 0..1 runs past the ends.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

// Serves as position, direction and scale alike; whether a translation applies is decided by the
// caller's choice of MultiplyPoint or MultiplyVector.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are just compared; the limit has to be squared too, as
    // 1e-24 in AngleAxis stands for a length of 1e-12.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float l = Length();
        // A vector too short to have a direction gives zero, not NaN, so callers cannot count on a
        // unit result unless they rule that input out.
        return l > 1e-12f ? *this / l : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and swapping them flips the sign. Up x Forward gives (1, 0,
    // 0), which is Right; LookAt depends on this order.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
};

// Lets the factor stand on the left as well, which a member operator cannot offer.
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// Input and result of Matrix4::Multiply. w defaults to 0, which leaves out the translation; a
// point needs w = 1.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// A rotation: x, y, z hold the axis times the sine of half the angle, w the cosine of that half.
// The default is no rotation. The constructor stores its values as given, so whoever passes raw
// numbers must see to unit length.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // Euler angles in degrees of this rotation, each in [0, 360).
    Vector3 EulerAngles() const;

    // Combines two rotations, the right one acting first: (a * b) * v equals a * (b * v). The
    // order matters.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;                     // rotates a vector
    // Negating the vector part inverts a unit quaternion; for another length the result would also
    // be off by a scale, so call Normalized first.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }  // rotations are kept unit length
    Quaternion Normalized() const;
    // For unit quaternions, the cosine of half the angle between them; a negative value means that
    // one of the two should be negated before blending.
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Rotates `from` toward `to` by at most `maxDegrees`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // Compares the components exactly. q and -q turn a vector the same way yet differ here, so use
    // Angle to ask whether two rotations match.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Column-major 4x4 matrix for affine transforms (m[col*4 + row]).
struct Matrix4 {
    // Starts as the identity, which Orthographic, LookAt and InverseAffine rely on for the entries
    // they leave untouched.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4 Identity() { return {}; }
    static Matrix4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 Multiply(Vector4 v) const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
    // Inverse of an affine matrix (last row 0 0 0 1); a singular one gives the identity.
    Matrix4 InverseAffine() const;
    // Takes the row first although storage runs by column: At(0, 3) is m[12], the x translation.
    // Indices are not checked and must be 0 to 3.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

// Colour channels as floats, nominally 0 to 1 but not clamped by the operations here. The default
// is opaque white, the neutral value for multiplication.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB or 0xRRGGBBAA-style bytes.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255, not 256, makes the byte 255 exactly 1; 128 becomes about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color a, Color b, float t) {
        // The sb:: is needed because the member Lerp hides the free function. Alpha is blended
        // like the other channels, and t is not clamped.
        return {sb::Lerp(a.r, b.r, t), sb::Lerp(a.g, b.g, t), sb::Lerp(a.b, b.b, t), sb::Lerp(a.a, b.a, t)};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel, alpha included: two half-transparent colours give an alpha of
    // 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle: position of the lower-left corner and size.
struct Rect {
    // Sizes should not be negative: with x = 0 and width = -10, XMax lies left of XMin and
    // Contains accepts no point.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        // The edges belong to the rectangle on all four sides, so a point on the border between
        // two touching rectangles is in both, and a rectangle of size zero still contains its
        // corner.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace sb
