// The end of a slide: a platform the ball jumps off without a shake. It stretches the slide's body
// (ScaleTransform) to reach from the slide's start to this trigger: the body's z scale becomes the
// distance from the slide's origin to the trigger plus half a unit.
#pragma once
#include <string_view>

#include "gameplay/Platform.h"

namespace sb {

class PlatformTrigger final : public Platform {
public:
    Ref<Transform> ScaleTransform;  // configured on the template

    void SetJumpTrigger(PlatformRider& rider) override;
    // Keeps ScaleTransform's x and y scale; z = (this world z - the parent's world z - 0.5) + 1.
    void SetTileScale();

    std::string_view TypeName() const override { return "PlatformTrigger"; }
};

}  // namespace sb
