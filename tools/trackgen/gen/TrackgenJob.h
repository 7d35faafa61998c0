// One run of the tool: reads the catalogue description and every track description it lists, lays
// each track over its music's beat grid, and either writes the track assets and the catalogue asset
// or checks that the files on disk are exactly what a fresh generation gives. A problem with one
// track is reported and the others still run.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace sb::trackgen {

struct TrackgenPaths {
    std::filesystem::path catalogue;  // the catalogue description: {"tracks": [name or null, ...]}
    std::filesystem::path tracks;     // <name>.json track descriptions
    std::filesystem::path music;      // <music>.beats.json beat grids
    std::filesystem::path levelsOut;  // <name>.json track assets and LevelsCollection.json
    // The repository layout: tools/trackgen/{catalogue.json,tracks} + assets/Music -> assets/Levels.
    static TrackgenPaths UnderRoot(const std::filesystem::path& root);
};

enum class TrackgenMode { Write, Check };

struct GeneratedFile {
    std::string name;  // file name inside levelsOut
    std::string text;
};

struct TrackgenResult {
    std::vector<GeneratedFile> files;   // everything generated, catalogue last
    std::vector<std::string> problems;  // one line each: errors, and in check mode every difference
    bool Ok() const { return problems.empty(); }
};

// Generates every file in memory (nothing is written).
TrackgenResult GenerateAll(const TrackgenPaths& paths);
// Generates, then writes the files that changed (Write) or compares them with the disk (Check).
TrackgenResult RunTrackgen(const TrackgenPaths& paths, TrackgenMode mode, std::ostream* progress = nullptr);

}  // namespace sb::trackgen
