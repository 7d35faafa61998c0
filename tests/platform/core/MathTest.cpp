// Quaternions, Euler angles (z, then x, then y), vector rotation, affine matrices and their inverses.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"

namespace sb {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 expected, Vector3 actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Difference of two angles in degrees on the circle, in [0, 180].
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// The same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolDot = 1e-5f) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a.Normalized(), b.Normalized())), 1.0f, tolDot);
}

void ExpectIdentity(const Matrix4& m, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.At(r, c), r == c ? 1.0f : 0.0f, tol) << "at " << r << "," << c;
}

TEST(MathEuler, SingleAxisAndOrderOfApplication) {
    // Left-handed, y up, z forward. Angles apply z first, then x, then y.
    struct Case {
        Vector3 euler;
        Vector3 v;
        Vector3 expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw turns forward to the right
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},        // pitch turns forward down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll turns right to up
        {{0, 180, 0}, Vector3::Forward(), {0, 0, -1}},
        // x before y: forward goes down, then yaw leaves "down" alone. (y before x would give right.)
        {{90, 90, 0}, Vector3::Forward(), {0, -1, 0}},
        // z before x: right goes up, then pitch turns up to forward. (x before z would give up.)
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        // z before y: right goes up and yaw leaves it up.
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(c.expected, Quaternion::Euler(c.euler) * c.v);
        // The documented composition: yaw * pitch * roll.
        Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::Up()) *
                              Quaternion::AngleAxis(c.euler.x, Vector3::Right()) *
                              Quaternion::AngleAxis(c.euler.z, Vector3::Forward());
        ExpectSameRotation(composed, Quaternion::Euler(c.euler));
    }
}

TEST(MathEuler, RoundTripGivesTheSameAnglesAwayFromGimbalLock) {
    const Vector3 cases[] = {
        {0, 0, 0},  {30, 45, 60}, {10, 200, 350}, {80, 10, 20},   {300, 120, 5},         {0, 90, 0},
        {45, 0, 0}, {0, 0, 45},   {271, 359, 1},  {89, 180, 180}, {359.5f, 0.5f, 359.5f}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_LT(AngleGap(e.x, back.x), 0.05f) << back.x;
        EXPECT_LT(AngleGap(e.y, back.y), 0.05f) << back.y;
        EXPECT_LT(AngleGap(e.z, back.z), 0.05f) << back.z;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(MathEuler, AnglesAlwaysDescribeTheSameRotationIncludingGimbalLock) {
    // Every combination on a 45-degree grid, pitch through +-90 included: the angles read back may differ
    // (a rotation has several Euler forms) but must rebuild the same rotation.
    for (float x = -180; x <= 180; x += 45)
        for (float y = -180; y <= 180; y += 45)
            for (float z = -180; z <= 180; z += 45) {
                SCOPED_TRACE(testing::Message() << "euler " << x << "," << y << "," << z);
                Quaternion q = Quaternion::Euler(x, y, z);
                ExpectSameRotation(q, Quaternion::Euler(q.EulerAngles()), 1e-4f);
            }
}

TEST(MathQuaternion, RotatingVectors) {
    const Quaternion a = Quaternion::Euler(20, 70, -35);
    const Quaternion b = Quaternion::AngleAxis(123, {1, 2, 3});
    const Vector3 vectors[] = {{1, 0, 0}, {0, 2, 0}, {-3, 4, 5}, {0.1f, -0.2f, 0.3f}};
    for (Vector3 v : vectors) {
        SCOPED_TRACE(testing::Message() << "v " << v.x << "," << v.y << "," << v.z);
        EXPECT_NEAR((a * v).Length(), v.Length(), kTol);  // rotations keep lengths
        ExpectNear(v, a.Inverse() * (a * v));             // the inverse undoes
        ExpectNear((a * b) * v, a * (b * v));             // a product applies the right factor first
        ExpectNear(v, Quaternion::Identity() * v);
    }
    // A rotation about an axis leaves the axis where it is and turns the rest by the angle.
    Vector3 axis = Vector3{1, 2, 3}.Normalized();
    ExpectNear(axis, b * axis);
    Vector3 perpendicular = Vector3::Cross(axis, Vector3::Up()).Normalized();
    float cosAngle = Vector3::Dot(perpendicular, b * perpendicular);
    EXPECT_NEAR(std::acos(cosAngle) * kRadToDeg, 123.0f, 1e-2f);
}

TEST(MathQuaternion, AngleAxisWithoutAnAxisIsNoRotation) {
    // A zero axis has no direction; the result must still be a unit rotation that composes safely.
    Quaternion q = Quaternion::AngleAxis(90, Vector3::Zero());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    ExpectSameRotation(Quaternion::Identity(), q);
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectNear(Vector3::Right(), (q * yaw) * Vector3::Forward());
}

TEST(MathQuaternion, AngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    } cases[] = {
        {Quaternion::Identity(), Quaternion::Identity(), 0},
        {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},  // the short way round
        {Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 180, 0), 180},
        {Quaternion::Euler(30, 0, 0), Quaternion::Euler(30, 0, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-2f);
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.degrees, 1e-2f);
    }
    // q and -q are the same rotation.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
}

TEST(MathQuaternion, SlerpFollowsTheShortArcAndClampsT) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float t;
        float yaw;
    } cases[] = {{0, 0}, {0.25f, 22.5f}, {0.5f, 45}, {1, 90}, {-1, 0}, {2, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        ExpectSameRotation(Quaternion::Euler(0, c.yaw, 0), Quaternion::Slerp(from, to, c.t));
    }
    // The same target written as -q: still the 90-degree arc, not the 270-degree one.
    Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    ExpectSameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Slerp(from, negated, 0.5f));
    // Nearly equal rotations (the linear branch) stay unit length.
    Quaternion near = Quaternion::Euler(0, 0.01f, 0);
    Quaternion mid = Quaternion::Slerp(from, near, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float maxDegrees;
        float expectedYaw;
    } cases[] = {{30, 30}, {0, 0}, {89, 89}, {90, 90}, {500, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxDegrees);
        Quaternion r = Quaternion::RotateTowards(from, to, c.maxDegrees);
        ExpectSameRotation(Quaternion::Euler(0, c.expectedYaw, 0), r);
    }
    // Repeated steps arrive exactly, and then stay.
    Quaternion q = from;
    for (int i = 0; i < 4; ++i)
        q = Quaternion::RotateTowards(q, to, 25);
    EXPECT_EQ(to, q);
}

TEST(MathMatrix, TrsTimesItsInverseIsIdentity) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s;
    } cases[] = {
        {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
        {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {1, 1, 1}},
        {{-5, 0.5f, 100}, Quaternion::Euler(10, 200, 350), {2, 0.5f, 3}},
        {{0, -7, 2}, Quaternion::AngleAxis(77, {1, 1, 0}), {-1, 1, 1}},  // a mirror
        {{3, 3, 3}, Quaternion::Euler(90, 0, 0), {0.01f, 0.01f, 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t.x << "," << c.t.y << "," << c.t.z);
        Matrix4 m = Matrix4::TRS(c.t, c.r, c.s);
        Matrix4 inv = m.InverseAffine();
        ExpectIdentity(m * inv);
        ExpectIdentity(inv * m);
        // TRS applies scale, then rotation, then translation.
        Vector3 p{0.3f, -1.2f, 2.5f};
        ExpectNear(c.t + c.r * Vector3::Scale(c.s, p), m.MultiplyPoint(p), 1e-3f);
        ExpectNear(c.r * Vector3::Scale(c.s, p), m.MultiplyVector(p), 1e-3f);
        ExpectNear(p, inv.MultiplyPoint(m.MultiplyPoint(p)), 1e-3f);
    }
    // A flattened matrix has no inverse; it is documented to give the identity.
    ExpectIdentity(Matrix4::TRS({1, 2, 3}, Quaternion::Identity(), {1, 0, 1}).InverseAffine(), 0);
}

TEST(MathMatrix, ProjectionsMapNearAndFarToTheClipRange) {
    // Left-handed: points in front of the camera have positive z and land between -1 (near) and 1 (far).
    Matrix4 persp = Matrix4::Perspective(60, 9.0f / 16.0f, 0.3f, 100);
    Matrix4 ortho = Matrix4::Orthographic(-2, 2, -3, 3, 0.3f, 100);
    for (const Matrix4* m : {&persp, &ortho}) {
        Vector4 nearP = m->Multiply({0, 0, 0.3f, 1});
        Vector4 farP = m->Multiply({0, 0, 100, 1});
        EXPECT_NEAR(nearP.z / nearP.w, -1.0f, 1e-4f);
        EXPECT_NEAR(farP.z / farP.w, 1.0f, 1e-4f);
    }
    Vector4 corner = ortho.Multiply({2, 3, 50, 1});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // A camera looking from behind along +z sees the target straight ahead, at its distance.
    Matrix4 view = Matrix4::LookAt({0, 2, -10}, {0, 2, 0}, Vector3::Up());
    ExpectNear({0, 0, 10}, view.MultiplyPoint({0, 2, 0}));
    ExpectNear({1, 0, 10}, view.MultiplyPoint({1, 2, 0}));  // right stays right
}

TEST(MathScalar, MoveTowardsAndInverseLerp) {
    struct Move {
        float current, target, maxDelta, expected;
    } moves[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f}};
    for (const Move& m : moves)
        EXPECT_FLOAT_EQ(m.expected, MoveTowards(m.current, m.target, m.maxDelta));
    struct Inv {
        float a, b, v, expected;
    } invs[] = {{0, 10, 5, 0.5f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0}};
    for (const Inv& i : invs)
        EXPECT_FLOAT_EQ(i.expected, InverseLerp(i.a, i.b, i.v));
}

}  // namespace
}  // namespace sb
