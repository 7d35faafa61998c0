// Tween shortcuts for Transforms: positions (world and local, whole or one axis), scales (vector,
// uniform, one axis), rotations (to Euler angles, by an angle about a local axis) and punches of
// position and scale. Every shortcut's target is the Transform, so
// TweenEngine::KillTweensOf(transform) stops them, and each uses the world's tween engine (installed
// on first use). Other modules add their shortcuts the same way, on TweenEngine::To/FromTo/Drive.
#pragma once
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"

namespace sb::tweens {

// World position.
Tween& MoveTo(Transform& t, Vector3 end, float duration);
Tween& MoveXTo(Transform& t, float x, float duration);
Tween& MoveYTo(Transform& t, float y, float duration);
Tween& MoveZTo(Transform& t, float z, float duration);
// Local position (relative to the parent).
Tween& MoveLocalTo(Transform& t, Vector3 end, float duration);
Tween& MoveLocalXTo(Transform& t, float x, float duration);
Tween& MoveLocalYTo(Transform& t, float y, float duration);
Tween& MoveLocalZTo(Transform& t, float z, float duration);

// Local scale: a vector, the same value on all three axes, or one axis.
Tween& ScaleTo(Transform& t, Vector3 end, float duration);
Tween& ScaleTo(Transform& t, float uniform, float duration);
Tween& ScaleXTo(Transform& t, float x, float duration);
Tween& ScaleYTo(Transform& t, float y, float duration);
Tween& ScaleZTo(Transform& t, float z, float duration);

// Rotation to Euler angles (degrees), world or local, along the shortest arc between the two
// orientations (overshooting eases such as OutElastic swing past the end and back). With
// SetSpeedBased() the duration argument is a speed in degrees per second.
Tween& RotateTo(Transform& t, Vector3 eulerDegrees, float duration);
Tween& RotateLocalTo(Transform& t, Vector3 eulerDegrees, float duration);
// Turns by `degrees` about `localAxis`, on top of the local rotation the tween starts from (a full
// turn with endless Restart loops and a linear ease spins seamlessly).
Tween& RotateBy(Transform& t, Vector3 localAxis, float degrees, float duration);

// Punches (see TweenEngine::Punch) of the local position and the local scale.
Tween& PunchPosition(Transform& t, Vector3 strength, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tween& PunchScale(Transform& t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace sb::tweens
