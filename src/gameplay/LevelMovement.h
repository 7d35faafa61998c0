// The track scroll: slides the level root toward the ball (which stays at world z 0) at Speed units per
// second, so a platform's track-local z is its distance from the start and the music position is the
// distance travelled divided by the speed. Sits on the level root with the level builder, which sets
// Speed to BPM / 60 * SpeedScale. The scroll advances by the run's clock (RunTime.h), which follows the
// music while it plays.
//
// One movement sequence scrolls for at most 100 s of frame time; StartMovement (the ball at the start
// of the run) begins a new one. A fall and the finish stop it; a pause stops it and a resume or a
// respawn starts it again 1 s (real time) later, when the ball restarts too. A pause or a fall during
// that second cancels the pending restart, so a quick pause after a resume keeps the track standing.
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace sb {

class LevelMovement final : public Component {
public:
    static constexpr float kMaxMovementSeconds = 100.0f;
    static constexpr float kRestartDelay = 1.0f;

    float Speed = 2.0f;  // units per second

    // Stops the running movement sequence and starts a new one.
    void StartMovement();
    // True while a movement sequence runs.
    bool IsMoving() const { return movement_.IsRunning(); }

    std::string_view TypeName() const override { return "LevelMovement"; }

protected:
    void Start() override;

private:
    Sequence Movement();
    void SetPause();
    void StartMovementLater();
    void OnPause(bool isPause);

    float _progressT = 0;  // starting value of each sequence's timer
    SequenceHandle movement_;
    TweenHandle restart_;  // the pending restart after a resume or a respawn
};

}  // namespace sb
