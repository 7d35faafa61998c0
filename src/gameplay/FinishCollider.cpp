#include "gameplay/FinishCollider.h"

#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"
#include "services/FXManager.h"

namespace sb {

void FinishCollider::Touched() {
    Collider* collider = Owner().Find<Collider>();
    if (collider && !collider->Enabled()) return;  // a contact reported in the same step as the first
    if (collider) collider->SetEnabled(false);
    if (FXManager* fx = FXManager::Instance(GetWorld()))
        fx->SpawnFX(FxEnum::Finish, GetTransform().Position() + Vector3{0, 1, 0}, &GetTransform(), 1.0f);
    if (GameManager* game = GameManager::Instance()) game->LevelFinish();
}

}  // namespace sb
