/*
 * Passes either kind of touch on to the current GameManager, if one exists.
 */
#include "gameplay/TriggerLose.h"

#include "gameplay/GameManager.h"

namespace sb {

void TriggerLose::Touched() {
    if (GameManager* game = GameManager::Instance()) game->Fall();
}

}  // namespace sb
