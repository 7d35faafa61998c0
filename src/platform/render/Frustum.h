// The six planes of what a camera sees, taken from its view-projection matrix (clip space from -w to w
// on every axis), for skipping meshes and particles that cannot reach the picture. A box or sphere is
// kept when it may be seen: the tests are conservative (a box near a corner of the view may be kept
// although it lies just outside), never the other way round.
#pragma once
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace sb {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    bool Intersects(const Bounds& box) const;
    bool IntersectsSphere(Vector3 centre, float radius) const;

private:
    struct Plane {
        Vector3 normal;  // points inward (not normalised: the tests compare with zero only, spheres
        float d = 0;     // scale the radius by the normal's length)
        float length = 1;
    };
    Plane planes_[6];
};

}  // namespace sb
