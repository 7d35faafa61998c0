// The templates of the run's screens, built from the screen kit and registered under the names the
// screen catalogue lists: "Screens/Ingame" (the HUD with its coin counter, score and level bars),
// "Screens/MainMenu" (with the settings panel and the start area), "Screens/Lose", "Screens/Win"
// (hosting the roulette widget) and "Screens/PauseScreen". Layout is on the 1080 x 1920 reference
// canvas; the difficulty colours, the grade labels, the level bar's intervals and the star colour are
// set here, as the templates' configuration would.
#pragma once
#include <cstddef>

#include "platform/ui/Sprite.h"

namespace sb {

class ScreenTemplateRegistry;
class World;

void RegisterRunScreens(ScreenTemplateRegistry& registry);

// The pictures the main menu shows that the screen kit draws on the processor (its icons, its discs,
// its buttons' shadow, and those of the HUD, built with the level and waiting under the menu), so a
// program can have them drawn while the loading screen waits rather than in
// the menu's first build: DrawMainMenuPicture draws picture `index` (of MainMenuPictureCount) into the
// kit's caches, where the menu's build finds it, and returns it (null past the end). Drawing them
// ahead changes nothing but when the work is done.
size_t MainMenuPictureCount();
SpritePtr DrawMainMenuPicture(World& world, size_t index);

}  // namespace sb
