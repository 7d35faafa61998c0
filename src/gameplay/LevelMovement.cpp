#include "gameplay/LevelMovement.h"

#include "gameplay/GameManager.h"
#include "gameplay/RunTime.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenEngine.h"

namespace sb {

void LevelMovement::Start() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->OnFall.Add(*this, &LevelMovement::SetPause);
    game->OnRespawn.Add(*this, &LevelMovement::StartMovementLater);
    game->OnPause.Add(*this, &LevelMovement::OnPause);
    game->OnLevelFinish.Add(*this, &LevelMovement::SetPause);
}

void LevelMovement::StartMovement() {
    restart_.Kill();
    StopAllSequences();
    movement_ = StartSequence(Movement());
}

Sequence LevelMovement::Movement() {
    float t = _progressT;
    // The distance is summed in double precision: a float position gains a rounding error with every
    // step, which after a few minutes at speeds that are not a power-of-two fraction per frame adds up to
    // milliseconds between the music and the track.
    double z = GetTransform().Position().z;
    while (t < kMaxMovementSeconds) {
        const float dt = RunDeltaTime(*this);
        Transform& root = GetTransform();
        z -= static_cast<double>(Speed) * dt;
        const Vector3 p = root.Position();
        root.SetPosition({p.x, p.y, static_cast<float>(z)});
        co_await NextFrame{};
        t += RunDeltaTime(*this);
    }
}

void LevelMovement::SetPause() {
    restart_.Kill();
    StopAllSequences();
}

void LevelMovement::StartMovementLater() {
    restart_.Kill();
    restart_ = TweenEngine::Install(GetWorld())
                   .DelayedCall(
                       *this, kRestartDelay, [this] { StartMovement(); }, true)
                   .Handle();
}

void LevelMovement::OnPause(bool isPause) {
    if (isPause)
        SetPause();
    else
        StartMovementLater();
}

}  // namespace sb
