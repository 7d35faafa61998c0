/*
 * Saves the template scale in Awake, animates the ball in on Show, and on contact awards the
 * point, spawns the effect and destroys the owner. Awake has to run before Show, which overwrites
 * the scale that was saved.
 */
#include "gameplay/ScoreBall.h"

#include "gameplay/ScoreManager.h"
#include "platform/tween/TransformTweens.h"
#include "services/FXManager.h"

namespace sb {

void ScoreBall::Awake() {
    _startScale = GetTransform().LocalScale().x;
}

void ScoreBall::Show() {
    Transform& t = GetTransform();
    t.SetLocalScale(Vector3::Zero());
    tweens::MoveLocalYTo(t, kDropHeight, kShowDuration).From();
    tweens::ScaleTo(t, _startScale, kShowDuration);
}

void ScoreBall::Collect() {
    // Trigger and contact callbacks both end here, so a pending destroy must stop a second award.
    if (IsDestroyPending() || Owner().IsDestroyPending()) return;
    if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(ScoreType::Simple);
    if (FXManager* fx = FXManager::Instance(GetWorld()))
        fx->SpawnFX(FxEnum::Star, GetTransform().Position(), GetTransform().Parent(), 1.0f);
    GetWorld().Destroy(Owner());
}

}  // namespace sb
