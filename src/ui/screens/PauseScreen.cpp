/*
 * Connects two buttons to the game manager: one lifts the pause at once, the other schedules a
 * reload after a short delay. SetButtons has to come before InitializeButtons, which attaches
 * handlers to the buttons held at that moment and, through wired_, does so only once.
 */
#include "ui/screens/PauseScreen.h"

#include "gameplay/GameManager.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "services/SoundManager.h"

namespace sb {

namespace {
void PlayUiSound(World& world) {
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlaySound(SoundEnum::UI);
}
}  // namespace

void PauseScreen::SetButtons(Button* continueButton, Button* reloadButton) {
    continueButton_ = Ref<Button>(continueButton);
    reloadButton_ = Ref<Button>(reloadButton);
}

void PauseScreen::InitializeButtons() {
    if (wired_) return;
    wired_ = true;
    if (Button* c = continueButton_.Get()) c->OnClick().Add(*this, [this] { Continue(); });
    if (Button* r = reloadButton_.Get()) r->OnClick().Add(*this, [this] { Reload(); });
}

void PauseScreen::Continue() {
    PlayUiSound(GetWorld());
    if (GameManager* game = GameManager::Instance()) game->SetPause(false);
}

void PauseScreen::Reload() {
    PlayUiSound(GetWorld());
    if (reloading_) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Set only once a game manager is found, so a press without one does not use up the single
    // restart.
    reloading_ = true;
    TweenEngine::Install(GetWorld())
        .DelayedCall(
            *game, kReloadDelay, [game] { game->Reload(); }, true);
}

bool PauseScreen::PressMainAction() {
    Button* c = continueButton_.Get();
    // A disabled button refuses the key as well, and false tells the caller that nothing was
    // pressed.
    if (!c || !c->IsInteractable()) return false;
    c->Press();
    return true;
}

}  // namespace sb
