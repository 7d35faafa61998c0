// The entry point of the game's content: puts the game's services into a world and registers its two
// scenes, then asks for the loader scene, where every run starts.
//
//   services   the preferences store over the data folder (an existing one is kept), the tween
//              engine, and the game's content (GameContentService: the asset database over the
//              assets folder with its per-frame pump, the effect templates)
//   scene 0    the loader scene (LoaderScene.h): the levels system and its loading screen
//   scene 1    the level scene (LevelScene.h): the run's managers, screens and services
//
// The program calls RegisterGameScenes once after installing the engine services, runs the loop, and
// may print GameSummaryLine at the end.
#pragma once
#include <filesystem>
#include <string>

#include "platform/assets/AssetWorker.h"

namespace sb {

class World;

struct GameContentOptions {
    std::filesystem::path assetsDirectory;  // the assets folder (tracks, music, skins, settings...)
    std::filesystem::path dataDirectory;    // the player's data folder (prefs.json)
    // Thread: loads decode on the loading thread (the desktop game). Inline: loads run inside the
    // frame's pump, so a headless run on the virtual clock is the same frame for frame.
    AssetWorker::Mode loading = AssetWorker::Mode::Thread;
};

// Installs the game's services, registers scenes 0 and 1 and requests scene 0 (built at the end of
// the next frame).
void RegisterGameScenes(World& world, const GameContentOptions& options);

// One line on where start-up stands: the chosen track (name, GUID, how it was chosen) and the active
// scene, or the message that stopped start-up.
std::string GameSummaryLine(World& world);

}  // namespace sb
