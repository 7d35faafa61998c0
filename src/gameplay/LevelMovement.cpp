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
    while (t < kMaxMovementSeconds) {
        const float dt = RunDeltaTime(*this);
        Transform& root = GetTransform();
        root.SetPosition(root.Position() + Vector3{0, 0, -Speed * dt});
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
