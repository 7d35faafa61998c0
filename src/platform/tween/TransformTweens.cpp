/*
 * Builds ready-made tweens for a Transform on the engine of its owner's world. Position and scale
 * shortcuts hand the engine a getter and a setter, rotations hand it a track of their own, and
 * punches pass a getter, a setter and a strength. The Transform is passed as the target each time,
 * which ties the tween to its lifetime.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/RotationTracks.h"

namespace sb::tweens {
namespace {

// Goes through Install on each call, so callers need no set-up of the engine beforehand.
TweenEngine& EngineOf(Transform& t) {
    return TweenEngine::Install(t.Owner().GetWorld());
}

// Getter/setter pairs over one component of a Vector3 property.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
Tween& AxisTo(Transform& t, int axis, float value, float duration) {
    // The lambdas outlive this call, so they capture the pointer by value and not the reference
    // parameter.
    Transform* p = &t;
    auto get = [p, axis] {
        Vector3 v = (p->*Get)();
        return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    };
    // Reads the whole vector again before changing one component. This lets an x tween and a y
    // tween of the same property run together without undoing each other.
    auto set = [p, axis](float x) {
        Vector3 v = (p->*Get)();
        (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = x;
        (p->*Set)(v);
    };
    return EngineOf(t).To(t, get, set, value, duration);
}

template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
Tween& VectorTo(Transform& t, Vector3 end, float duration) {
    // Writes all three components on each update, so it competes with a single-axis tween of the
    // same property.
    Transform* p = &t;
    return EngineOf(t).To(
        t, [p] { return (p->*Get)(); }, [p](Vector3 v) { (p->*Set)(v); }, end, duration);
}

}  // namespace

Tween& MoveTo(Transform& t, Vector3 end, float d) {
    return VectorTo<&Transform::Position, &Transform::SetPosition>(t, end, d);
}
Tween& MoveXTo(Transform& t, float x, float d) {
    return AxisTo<&Transform::Position, &Transform::SetPosition>(t, 0, x, d);
}
Tween& MoveYTo(Transform& t, float y, float d) {
    return AxisTo<&Transform::Position, &Transform::SetPosition>(t, 1, y, d);
}
Tween& MoveZTo(Transform& t, float z, float d) {
    return AxisTo<&Transform::Position, &Transform::SetPosition>(t, 2, z, d);
}

Tween& MoveLocalTo(Transform& t, Vector3 end, float d) {
    return VectorTo<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, end, d);
}
Tween& MoveLocalXTo(Transform& t, float x, float d) {
    return AxisTo<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 0, x, d);
}
Tween& MoveLocalYTo(Transform& t, float y, float d) {
    return AxisTo<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 1, y, d);
}
Tween& MoveLocalZTo(Transform& t, float z, float d) {
    return AxisTo<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 2, z, d);
}

Tween& ScaleTo(Transform& t, Vector3 end, float d) {
    return VectorTo<&Transform::LocalScale, &Transform::SetLocalScale>(t, end, d);
}
Tween& ScaleTo(Transform& t, float uniform, float d) {
    // A uniform value of 2 becomes the end vector (2, 2, 2).
    return ScaleTo(t, Vector3{uniform, uniform, uniform}, d);
}
Tween& ScaleXTo(Transform& t, float x, float d) {
    return AxisTo<&Transform::LocalScale, &Transform::SetLocalScale>(t, 0, x, d);
}
Tween& ScaleYTo(Transform& t, float y, float d) {
    return AxisTo<&Transform::LocalScale, &Transform::SetLocalScale>(t, 1, y, d);
}
Tween& ScaleZTo(Transform& t, float z, float d) {
    return AxisTo<&Transform::LocalScale, &Transform::SetLocalScale>(t, 2, z, d);
}

Tween& RotateTo(Transform& t, Vector3 eulerDegrees, float d) {
    // The arguments after d are those of the RotateToTrack constructor; true selects world
    // rotation. Only the end orientation counts, not the number of turns: from 0, an angle of 350
    // degrees about one axis turns 10 degrees backwards.
    return EngineOf(t).Drive<RotateToTrack>(t, d, t, Quaternion::Euler(eulerDegrees), true);
}
Tween& RotateLocalTo(Transform& t, Vector3 eulerDegrees, float d) {
    return EngineOf(t).Drive<RotateToTrack>(t, d, t, Quaternion::Euler(eulerDegrees), false);
}
Tween& RotateBy(Transform& t, Vector3 localAxis, float degrees, float d) {
    // Keeps the angle as given instead of reducing it to the shortest arc, so 360 makes a full
    // turn and a negative angle turns the other way.
    return EngineOf(t).Drive<RotateByTrack>(t, d, t, localAxis, degrees);
}

Tween& PunchPosition(Transform& t, Vector3 strength, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    // Works on the local position, so the strength is measured in the parent's space.
    return EngineOf(t).Punch(
        t, [p] { return p->LocalPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, strength, d,
        vibrato, elasticity);
}
Tween& PunchScale(Transform& t, Vector3 strength, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    // The strength is an offset, not a factor: 0.2 on a scale of 1 peaks just below 1.2.
    return EngineOf(t).Punch(
        t, [p] { return p->LocalScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, strength, d, vibrato,
        elasticity);
}

}  // namespace sb::tweens
