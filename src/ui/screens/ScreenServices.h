// What the game screens reach in the scene around them, in one place: the preferences store, the
// toolkit's ad manager, the sound service and the scene's managers. Each returns nullptr when the
// piece is missing, so a screen shown in a cut-down scene (tests, a developer preview) degrades to
// doing nothing instead of failing.
#pragma once
#include <string_view>

#include "services/SoundSettings.h"

namespace sb {

class AdManager;
class CoinsManager;
class GameManager;
class LevelsSystem;
class PreferencesStore;
class SkinManager;
class World;

namespace screens {

PreferencesStore* Prefs(World& world);
// Stores nothing; writes the store to disk when there is one.
void SavePrefs(World& world);
AdManager* Ads(World& world);
void PlaySound(World& world, SoundEnum sound);
// Plays `sound` now and once more `gap` seconds later in real time (owned by nothing: the second
// play is the sound service's, which outlives a screen).
void PlaySoundTwice(World& world, SoundEnum sound, float gap = 0.1f);
// Asks for an interstitial at `placement` (nothing without the toolkit).
void RequestInterstitial(World& world, std::string_view placement);

CoinsManager* Coins();
SkinManager* Skins();
GameManager* Game();
LevelsSystem* Levels();

}  // namespace screens
}  // namespace sb
