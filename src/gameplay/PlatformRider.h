// What a platform asks of the ball that has just reached it. The platform's kind picks the ball's next
// move (Platform::SetJumpTrigger): a plain jump to the next target, a ride on a moved platform, a roll
// along a slide; the finish asks for nothing. The ball's movement implements it.
#pragma once

namespace sb {

class Platform;

class PlatformRider {
public:
    virtual ~PlatformRider() = default;
    // Jump to the next target.
    virtual void SimpleJump() = 0;
    // Roll along a slide to its end trigger.
    virtual void SetSlide() = 0;
    // Ride `platform` (a moved platform) to its end; the ball makes the platform its child.
    virtual void SetPlatformMoved(Platform& platform) = 0;
};

}  // namespace sb
