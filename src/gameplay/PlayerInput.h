// The steering: moves the ball sideways (world x) by a horizontal drag. A drag across the whole screen
// width moves the target by _sensativity track units; the target is held within _minX.._maxX and the
// ball eases toward it by _lerpRate per second, only on frames in which the finger moves (a resting
// finger leaves the ball where the last moving frame put it). The arrow keys (A/D too) move the target
// at _keySpeed units per second and ease the ball on every frame they are held, for desktop players.
//
// On only while the run is in progress: switched on by the run's start, a respawn and a resume,
// switched off by a fall, the finish and a pause (its per-frame step does not run while off). The
// jump owns the ball's height; the steering writes x only and keeps z where it was when switched on.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sb {

class PlayerInput final : public Component {
public:
    float _sensativity = 1;  // track units per screen width of drag
    float _lerpRate = 10;    // easing toward the target, per second
    float _minX = -2;
    float _maxX = 2;
    float _keySpeed = 5;  // target speed while a steering key is held, units per second

    // The target x (after clamping).
    float TargetX() const { return posX; }
    Vector2 PreviousTouchPosition() const { return previousTouchPosition; }

    std::string_view TypeName() const override { return "PlayerInput"; }

protected:
    void Start() override;
    void Update() override;

private:
    void EnableControl();
    void DisableControl();
    void OnPause(bool isPause);
    void MovePlayer(float deltaX);
    // Moves the target by `deltaTarget` units, then eases the ball toward it for this frame.
    void MoveTarget(float deltaTarget);

    Vector2 previousTouchPosition;
    float normalizedDeltaX = 0;
    float posX = 0;
    float x = 0;
    Vector3 pos;
};

}  // namespace sb
