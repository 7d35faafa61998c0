// What sideways move a player can make in a given time. The steering eases the ball toward a target
// that a drag can put anywhere in the lane at once; the ball covers lerpRate * frame time of the
// remaining distance on every frame the finger moves, and the player can stop it by holding still.
// So the fastest way across is to aim at the lane's edge and let go on arrival: after n frames the
// ball has covered (1 - (1 - k)^n) of the distance to that edge, k = lerpRate / frameRate. A landing
// hits within hitHalfWidth of a platform's centre line. The numbers are the steering's and the landing
// check's defaults; the track generator and the asset validator share this model.
#pragma once

namespace sb {

struct SteeringReach {
    float minX = -2.0f;  // lane of the steering target
    float maxX = 2.0f;
    float lerpRate = 10.0f;          // easing toward the target, per second
    float frameRate = 60.0f;         // the game's fixed frame rate
    float hitHalfWidth = 0.9f;       // a landing hits strictly within this of the centre line
    float perfectHalfWidth = 0.35f;  // and is Perfect strictly within this

    // Frames of steering in `seconds` (a partial frame does not count).
    int Frames(float seconds) const;
    // Farthest the ball gets from `fromX` toward `towardX` in `seconds`.
    float MaxTravel(float fromX, float towardX, float seconds) const;
    // How much further than it can get the ball would have to go, starting at `fromX`, to come within
    // `window` of `targetX` in `seconds`; 0 or less when it can.
    float Shortfall(float fromX, float targetX, float seconds, float window) const;
    bool InLane(float x) const { return x >= minX && x <= maxX; }
};

}  // namespace sb
