/*
 * Waits for the game's level-start event, then follows the platform chain one link at a time as
 * the level scrolls towards z = 0. Update does nothing until the event sets running_; after that,
 * each frame triggers the score balls at or past zero before it tests the awaited platform.
 */
#include "content/RunStartStandIn.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/Platform.h"
#include "gameplay/ScoreBall.h"
#include "platform/core/Contact.h"

namespace sb {

void RunStartStandIn::Start() {
    if (GameManager* game = GameManager::Instance())
        game->OnLevelStart.Add(*this, &RunStartStandIn::OnLevelStart);
}

void RunStartStandIn::OnLevelStart() {
    LevelConfig* level = LevelConfig::Instance();
    if (!level) return;
    level->PlayAudio();
    if (auto* movement = level->Owner().Find<LevelMovement>()) movement->StartMovement();
    next_ = level->GetFirstPlatform();
    running_ = true;
}

void RunStartStandIn::PickUpScoreBalls() {
    LevelConfig* level = LevelConfig::Instance();
    if (!level) return;
    for (Transform* child : level->GetTransform().Children()) {
        if (child->Position().z > 0) continue;
        if (auto* ball = child->Owner().Find<ScoreBall>(); ball && !child->Owner().IsDestroyPending())
            ball->OnTriggerEnter(Contact{});
    }
}

void RunStartStandIn::Update() {
    if (!running_) return;
    PickUpScoreBalls();
    Platform* next = next_.Get();
    // Positive z means not yet arrived. At most one link is taken per frame, and the chain's null
    // end stops colour changes but not pick-ups.
    if (!next || next->GetTransform().Position().z > 0) return;
    if (next->IsPuffed)
        if (LevelConfig* level = LevelConfig::Instance()) level->ChangeColorStyle(true);
    next_ = next->NextPlatform();
}

}  // namespace sb
