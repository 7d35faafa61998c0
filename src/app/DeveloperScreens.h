// The developer preview of a screen (`skybeat --open-screen KEY`): once the level scene is up, every
// screen is ended and the screen KEY is shown with the data the game would give it (the next
// win-progress skin for "Character"); "Roulette" shows the win screen's roulette widget on a canvas
// of its own, "Kit" a sheet of the screen kit (palette, type, buttons, icons). Used for the screenshots in
// docs/screens/.
#pragma once
#include <string>

namespace sb {

class World;

void OpenScreenWhenReady(World& world, std::string key);

}  // namespace sb
