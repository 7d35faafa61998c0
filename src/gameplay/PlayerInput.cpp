/*
 * Turns held keys or finger drags into a clamped target x and eases the ball toward it. Game
 * events switch the component on and off, and switching on takes the ball's current position as
 * the new starting point. Each frame Update picks one source, keys before touch, and both end in
 * MoveTarget, the one place here that writes the ball's position.
 */
#include "gameplay/PlayerInput.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace sb {

void PlayerInput::Start() {
    SetEnabled(false);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->OnLevelStart.Add(*this, &PlayerInput::EnableControl);
    game->OnRespawn.Add(*this, &PlayerInput::EnableControl);
    game->OnFall.Add(*this, &PlayerInput::DisableControl);
    game->OnLevelFinish.Add(*this, &PlayerInput::DisableControl);
    game->OnPause.Add(*this, &PlayerInput::OnPause);
}

void PlayerInput::EnableControl() {
    const Transform& t = GetTransform();
    posX = t.Position().x;
    pos = t.Position();
    // Taking the pointer's position now keeps finger travel made while the steering was off out of
    // the next drag step.
    previousTouchPosition = GetWorld().Input().pointerPosition;
    SetEnabled(true);
}

void PlayerInput::DisableControl() {
    SetEnabled(false);
}

void PlayerInput::OnPause(bool isPause) {
    if (isPause)
        DisableControl();
    else
        EnableControl();
}

void PlayerInput::Update() {
    const InputState& in = GetWorld().Input();
    const float keys = (in.KeyHeld(Key::Right) ? 1.0f : 0.0f) - (in.KeyHeld(Key::Left) ? 1.0f : 0.0f);
    if (keys != 0) {
        MoveTarget(keys * _keySpeed * Time().deltaTime);
        return;
    }
    if (in.touchCount <= 0) return;
    const Touch& touch = in.GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            posX = GetTransform().Position().x;
            previousTouchPosition = touch.position;
            break;
        case TouchPhase::Moved:
            MovePlayer(touch.position.x - previousTouchPosition.x);
            previousTouchPosition = touch.position;
            break;
        case TouchPhase::Ended:
            previousTouchPosition = Vector2{};
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

void PlayerInput::MovePlayer(float deltaX) {
    const int width = GetWorld().Input().screenWidth;
    // A drag of 270 pixels on a screen 1080 wide gives 0.25; a width of 0 gives no movement.
    normalizedDeltaX = width > 0 ? deltaX / static_cast<float>(width) : 0.0f;
    MoveTarget(normalizedDeltaX * _sensativity);
}

void PlayerInput::MoveTarget(float deltaTarget) {
    posX = std::clamp(posX + deltaTarget, _minX, _maxX);
    x = posX;
    // At 0.02 s a frame and rate 10, k is 0.2; the cap at 1 stops a long frame from overshooting
    // the target.
    const float k = std::clamp(Time().deltaTime * _lerpRate, 0.0f, 1.0f);
    pos.x = pos.x + (posX - pos.x) * k;
    Transform& t = GetTransform();
    pos.y = t.Position().y;
    t.SetPosition({pos.x, pos.y, pos.z});
}

}  // namespace sb
