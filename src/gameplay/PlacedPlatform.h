// What the track-design step reads from a platform placed by hand in a design scene, to turn it into
// a PlatformSetting: its kind, decals and motion curve, its transform, and for a moved platform the
// object that marks the end of its ride. The platform component implements it.
#pragma once
#include "gameplay/PlatformType.h"
#include "platform/core/AnimationCurve.h"

namespace sb {

class Transform;

class PlacedPlatform {
public:
    virtual ~PlacedPlatform() = default;
    virtual PlatformType PlacedType() const = 0;
    virtual bool PlacedIsScored() const = 0;
    virtual bool PlacedIsPuffed() const = 0;
    virtual const AnimationCurve& PlacedCurveMovement() const = 0;
    // The platform's own transform (its world position is the origin; a slide's tail is child 2).
    virtual const Transform& PlacedTransform() const = 0;
    // The end of a moved platform's ride (its barrier trigger); nullptr when it has none.
    virtual const Transform* TriggerObject() const = 0;
};

}  // namespace sb
