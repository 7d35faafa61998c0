// Tracks for rotating a Transform: to an orientation along the shortest arc (world or local), and by an
// angle about a local axis on top of the rotation the tween starts from. Both rotate by a growing angle
// about one fixed axis, so eases that overshoot (OutElastic, OutBack) swing past the end and back.
#pragma once
#include "platform/core/Transform.h"
#include "platform/tween/TweenTrack.h"

namespace sb {

class RotateToTrack final : public TweenTrack {
public:
    RotateToTrack(Transform& target, Quaternion end, bool world)
        : target_(&target), end_(end), world_(world) {}
    void Begin() override;
    void Apply(float p) override;
    float Distance() const override { return angle_; }  // degrees
    bool MakeFrom() override;

private:
    Quaternion Read() const;
    void Write(const Quaternion& q) const;

    Transform* target_;  // valid while the tween runs: the tween dies with its target
    Quaternion start_;
    Quaternion end_;
    Vector3 axis_{0, 1, 0};
    float angle_ = 0;
    bool world_;
    bool fixedStart_ = false;
};

class RotateByTrack final : public TweenTrack {
public:
    RotateByTrack(Transform& target, Vector3 localAxis, float degrees)
        : target_(&target), axis_(localAxis), degrees_(degrees) {}
    void Begin() override;
    void Apply(float p) override;
    float Distance() const override;

private:
    Transform* target_;  // valid while the tween runs: the tween dies with its target
    Quaternion base_;
    Vector3 axis_;
    float degrees_;
};

}  // namespace sb
