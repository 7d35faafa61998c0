/*
 * Starts the run as soon as the pointer goes down, refreshing the skin before LevelStart; a
 * missing manager skips only its own step.
 */
#include "ui/screens/TapRect.h"

#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"

namespace sb {

void TapRect::OnPointerDown(const PointerEvent&) {
    StartRun();
}

void TapRect::StartRun() {
    if (SkinManager* skins = SkinManager::Instance()) skins->UpdateCurrentSkin();
    if (GameManager* game = GameManager::Instance()) game->LevelStart();
}

}  // namespace sb
