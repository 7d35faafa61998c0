// A scripted finger that steers the ball perfectly: every frame it drags toward the ball's next target
// (the platform it jumps to, a slide's end, a barrier), full speed toward the lane's edge while the ball
// is far from the target's x and straight at it once close, and keeps the finger moving by a pixel
// so the easing never rests. It writes the first touch of the world's input before each frame, as the
// backend would. Header-only, for tests and benchmarks.
#pragma once
#include <cmath>

#include "gameplay/Platform.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/PlayerMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace sb::test {

class SteeringBot {
public:
    static constexpr float kNear = 0.3f;  // closer than this to the target's x: aim straight at it

    // Call before every frame.
    void Feed(World& world) {
        InputState& in = world.Input();
        PlayerMovement* ball = world.FindFirst<PlayerMovement>();
        PlayerInput* steering = ball ? ball->Owner().Find<PlayerInput>() : nullptr;
        const Platform* next = ball ? ball->NextPlatform() : nullptr;
        Touch& touch = in.touches[0];
        if (!steering || !steering->Enabled() || !next) {
            held_ = false;
            in.touchCount = 0;
            return;
        }
        const float width = static_cast<float>(in.screenWidth);
        in.touchCount = 1;
        touch.fingerId = 0;
        if (!held_) {
            held_ = true;
            fingerX_ = width / 2;
            touch.phase = TouchPhase::Began;
        } else {
            const float ballX = ball->GetTransform().Position().x;
            const float targetX = next->GetTransform().Position().x;
            float aim = targetX;
            if (std::fabs(targetX - ballX) > kNear) aim = targetX > ballX ? steering->_maxX : steering->_minX;
            float pixels = (aim - steering->TargetX()) * width / steering->_sensativity;
            if (std::fabs(pixels) < 1) pixels = (jiggle_ = -jiggle_);
            fingerX_ += pixels;
            touch.phase = TouchPhase::Moved;
        }
        touch.position = {fingerX_, 400};
        in.pointerPosition = touch.position;
        in.pointerHeld = true;
    }

private:
    bool held_ = false;
    float fingerX_ = 0;
    float jiggle_ = 1;
};

}  // namespace sb::test
