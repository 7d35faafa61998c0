// The program's command line: options, their defaults, and the one-line errors for bad input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sb {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    bool validateAssets = false;
    bool fullscreen = false;
    int64_t frames = -1;  // -1: until the game ends (headless) or the window closes
    std::string dataDir;
    std::string assetsDir;
    uint64_t seed = 0;
    bool seedGiven = false;
    int windowWidth = 0;  // 0 x 0: the remembered size, else the largest 9:16 size the display holds
    int windowHeight = 0;
    int audioBuffer = 512;
    std::string screenshot;
    double screenshotAfter = 1.0;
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
