#include "gameplay/Coin.h"

#include "economy/CoinsManager.h"
#include "gameplay/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/IHaptics.h"
#include "services/FXManager.h"
#include "services/SoundManager.h"

namespace sb {

void Coin::Collect() {
    Collider* collider = Owner().FindInChildren<Collider>();
    if (collider && !collider->Enabled()) return;  // already picked up in this step
    World& world = GetWorld();
    const GameManager* game = GameManager::Instance();
    if (game && game->Vibration())
        if (auto* haptics = world.Service<IHaptics>()) haptics->Vibrate();
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlaySound(SoundEnum::Coin);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->AddCoins(kCoinsPerPickUp);
    if (FXManager* fx = FXManager::Instance(world))
        fx->SpawnFX(FxEnum::Coin, GetTransform().Position(), &GetTransform(), 1.0f);
    if (auto* renderer = Owner().FindInChildren<Renderer>()) renderer->SetEnabled(false);
    if (collider) collider->SetEnabled(false);
}

}  // namespace sb
