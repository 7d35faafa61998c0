/*
 * Turns a Transform through an angle about one axis. Begin() fixes the starting rotation, and
 * Apply() builds each pose from that start, not from the previous pose, so rounding does not add
 * up over frames. Begin() must therefore run before Apply().
 */
#include "platform/tween/RotationTracks.h"

#include <cmath>

namespace sb {

// ---------------------------------------------------------------------------------------------------
// to an orientation

Quaternion RotateToTrack::Read() const {
    return world_ ? target_->Rotation() : target_->LocalRotation();
}

void RotateToTrack::Write(const Quaternion& q) const {
    if (world_) {
        target_->SetRotation(q);
    } else {
        target_->SetLocalRotation(q);
    }
}

void RotateToTrack::Begin() {
    if (!fixedStart_) start_ = Read();
    // The turn from start to end, taken the short way round.
    Quaternion delta = (start_.Inverse() * end_).Normalized();
    // q and -q are the same orientation, but a negative w describes the long way: 270 degrees
    // becomes 90 about the opposite axis.
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    // Rounding can lift w just above 1, where acos gives NaN.
    const float w = std::fmin(1.0f, delta.w);
    const float half = std::acos(w);
    const float s = std::sin(half);
    // Start and end coincide, so dividing by s would give no usable axis.
    if (s < 1e-6f) {
        angle_ = 0;
        axis_ = {0, 1, 0};
        return;
    }
    axis_ = Vector3{delta.x / s, delta.y / s, delta.z / s};
    angle_ = 2.0f * half * kRadToDeg;
}

void RotateToTrack::Apply(float p) {
    if (p == 1.0f) {
        Write(end_);
        return;
    }
    Write(start_ * Quaternion::AngleAxis(angle_ * p, axis_));
}

bool RotateToTrack::MakeFrom() {
    const Quaternion current = Read();
    start_ = end_;
    end_ = current;
    // Keeps Begin() from replacing the swapped start with a fresh reading.
    fixedStart_ = true;
    Write(start_);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// by an angle about a local axis

void RotateByTrack::Begin() {
    base_ = target_->LocalRotation();
}

void RotateByTrack::Apply(float p) {
    target_->SetLocalRotation(base_ * Quaternion::AngleAxis(degrees_ * p, axis_));
}

float RotateByTrack::Distance() const {
    return std::fabs(degrees_);
}

}  // namespace sb
