// A moved platform: it carries the ball along its length. Landing on it hands the platform to the
// ball (which makes it its child and steers it) and slides it under the ball over 0.3 s. The ride
// ends at the barrier the builder places at the platform's tail.
//
// A swaying moved platform stops swaying when the ball lands on it: from then on it follows the ball's
// steering, as a player holding the ball over it expects, instead of swinging out from under it.
#pragma once
#include <string_view>

#include "gameplay/Platform.h"

namespace sb {

class PlatformMoved final : public Platform {
public:
    static constexpr float kSlideUnderDuration = 0.3f;

    // The object marking the end of the ride (read only by the authoring step).
    Ref<Transform> TriggerObjectRef;

    void SetJumpTrigger(PlatformRider& rider) override;
    const Transform* TriggerObject() const override { return TriggerObjectRef.Get(); }

    std::string_view TypeName() const override { return "PlatformMoved"; }
};

}  // namespace sb
