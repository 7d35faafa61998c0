// The program's command line: options, their defaults, and the one-line errors for bad input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdSimulator.h"

namespace sb {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    bool autoplayHuman = false;  // --autoplay=human: reaction time and aim noise
    std::string track;           // --track GUID: play this track first
    int trackIndex = 0;          // --track-index N: play the N-th track first, counted from 1 (0: none)
    int runs = 1;                // --runs N: runs the bot plays before the program ends
    bool json = false;           // one JSON object per run instead of the summary line
    bool validateAssets = false;
    bool fullscreen = false;
    bool cheats = false;      // register the developer cheat panel
    bool cheatsOpen = false;  // ... and open it at start (screenshots of the panel)
    bool sdkLog = false;      // print the SDK toolkit's own messages
    std::string openScreen;   // developer preview: show this screen once the level scene is up
    int64_t frames = -1;      // -1: until the game ends (headless) or the window closes
    std::string dataDir;
    std::string assetsDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    int windowWidth = 0;  // 0 x 0: the remembered size, else the largest 9:16 size the display holds
    int windowHeight = 0;
    int audioBuffer = 512;
    // The player's output offset for this run, overriding the stored one (not written back).
    std::optional<int> audioOffsetMs;
    std::string screenshot;
    double screenshotAfter = 1.0;
    AdsMode ads = AdsMode::Ok;  // how the advert simulator behaves
    // --import: make a track of this song under the data folder, print one line and exit.
    std::string importFile;
    std::string importDifficulty = "Normal";  // Easy, Normal or Hard
    std::string importName;                   // empty: the file's name
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;  // one line, set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

// $XDG_DATA_HOME/skybeat, else $HOME/.local/share/skybeat (the preferences module's rule).
std::string DefaultDataDir();
// The repository's or the installed assets folder next to the program.
std::string DefaultAssetsDir(const std::string& programPath);

}  // namespace sb
