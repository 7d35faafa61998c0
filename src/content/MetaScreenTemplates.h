// The templates of the meta screens, built from the screen kit and registered under the names the
// screen catalogue lists: "Screens/Shop", "Screens/Tracks", "Screens/7Days", "Screens/Lucky" and
// "Screens/Character". The roulette is a widget that the win screen places with BuildRoulette. The
// daily prizes and the lucky amounts are set here, as the screens' assets would.
#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace sb {

class AssetDatabase;
class Roulette;
class ScreenTemplateRegistry;
class TouchReceiver;
class Transform;
class World;

// Registers the five screen templates; the tracks screen loads previews from `assets`.
void RegisterMetaScreens(ScreenTemplateRegistry& registry, std::weak_ptr<AssetDatabase> assets);

// The roulette widget (bar, zones, arrow, multiplied coins, advert button) under `parent`, centred at
// `position`; `screenInput` is the host screen's touch receiver that the reward switches off.
Roulette& BuildRoulette(World& world, Transform& parent, Vector2 position, TouchReceiver* screenInput);

}  // namespace sb
