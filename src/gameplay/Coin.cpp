/*
 * Runs the whole pick-up from the first touch. The sound, wallet and effect managers are each
 * optional, and a missing one skips only its own step. The collider's enabled state doubles as the
 * mark that the coin is spent.
 */
#include "gameplay/Coin.h"

#include "economy/CoinsManager.h"
#include "game/VibrationExtension.h"
#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "services/FXManager.h"
#include "services/SoundManager.h"

namespace sb {

void Coin::Collect() {
    Collider* collider = Owner().FindInChildren<Collider>();
    if (collider && !collider->Enabled()) return;  // already picked up in this step
    World& world = GetWorld();
    VibrationExtension::Vibrate(world);
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlaySound(SoundEnum::Coin);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->AddCoins(kCoinsPerPickUp);
    if (FXManager* fx = FXManager::Instance(world))
        fx->SpawnFX(FxEnum::Coin, GetTransform().Position(), &GetTransform(), 1.0f);
    // The object itself must stay, because the sparkle was just given its transform.
    if (auto* renderer = Owner().FindInChildren<Renderer>()) renderer->SetEnabled(false);
    if (collider) collider->SetEnabled(false);
}

}  // namespace sb
