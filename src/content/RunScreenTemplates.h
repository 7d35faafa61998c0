// The templates of the run's screens, built from the screen kit and registered under the names the
// screen catalogue lists: "Screens/Ingame" (the HUD with its coin counter, score and level bars),
// "Screens/MainMenu" (with the settings panel and the start area), "Screens/Lose", "Screens/Win"
// (hosting the roulette widget) and "Screens/PauseScreen". Layout is on the 1080 x 1920 reference
// canvas; the difficulty colours, the grade labels, the level bar's intervals and the star colour are
// set here, as the templates' configuration would.
#pragma once

namespace sb {

class ScreenTemplateRegistry;

void RegisterRunScreens(ScreenTemplateRegistry& registry);

}  // namespace sb
