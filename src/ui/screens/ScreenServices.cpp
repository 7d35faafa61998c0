/*
 * Gives screens short, null-tolerant access to services and managers. Preferences, adverts and
 * sound are looked up through the world passed in, the four managers through their own static
 * instances. Nothing is cached, so each call sees what exists at that moment.
 */
#include "ui/screens/ScreenServices.h"

#include "economy/CoinsManager.h"
#include "economy/SkinManager.h"
#include "gameplay/GameManager.h"
#include "levels/LevelsSystem.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/tween/TweenEngine.h"
#include "services/SoundManager.h"
#include "toolkit/TarnToolKit.h"

namespace sb::screens {

PreferencesStore* Prefs(World& world) {
    auto* service = world.Service<PreferencesService>();
    return service ? &service->Store() : nullptr;
}

void SavePrefs(World& world) {
    if (PreferencesStore* prefs = Prefs(world)) prefs->Save();
}

AdManager* Ads(World& world) {
    // The toolkit itself comes back as a reference; the pointer callers have to check is its ad
    // manager.
    return TarnToolKit::Instance(world).adManager();
}

void PlaySound(World& world, SoundEnum sound) {
    if (SoundManager* sounds = SoundManager::Instance(world)) sounds->PlaySound(sound);
}

void PlaySoundTwice(World& world, SoundEnum sound, float gap) {
    SoundManager* sounds = SoundManager::Instance(world);
    if (!sounds) return;
    sounds->PlaySound(sound);
    // The sound manager both owns the delayed call and is the pointer captured in it, so the two
    // belong together: with another owner the pointer could dangle.
    TweenEngine::Install(world).DelayedCall(
        *sounds, gap, [sounds, sound] { sounds->PlaySound(sound); }, true);
}

void RequestInterstitial(World& world, std::string_view placement) {
    if (AdManager* ads = Ads(world)) ads->ShowInterstitialAd(placement);
}

CoinsManager* Coins() {
    return CoinsManager::Instance();
}
SkinManager* Skins() {
    return SkinManager::Instance();
}
GameManager* Game() {
    return GameManager::Instance();
}
LevelsSystem* Levels() {
    return LevelsSystem::Instance();
}

}  // namespace sb::screens
