// The developer configuration's cheat panel: `skybeat --cheats` registers the panel template as the
// resource "CheatMenuCanvas" and the game's cheats with the cheats manager; nothing else in the game
// does, so a normal run has no panel.
#pragma once

namespace sb {

class World;

// After RegisterGameScenes: registers the panel over the game's content (the panel is kept across
// scene loads); `openPanel` shows it at once.
void InstallDeveloperCheats(World& world, bool openPanel);

}  // namespace sb
