// One run of the tool: reads every track and sound description, renders them, and either writes the
// files (music, beats files, sound effects) or checks that the files on disk are exactly what a fresh
// render gives. Problems with one description are reported and the others still run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "compose/synth/SoundEffect.h"
#include "compose/synth/TrackDescription.h"

namespace sb::compose {

struct ComposePaths {
    std::filesystem::path tracks;     // *.json track descriptions
    std::filesystem::path sounds;     // *.json sound effect descriptions
    std::filesystem::path musicOut;   // <name>.ogg and <name>.beats.json
    std::filesystem::path soundsOut;  // <name>.wav
    // The repository layout: tools/compose/{tracks,sounds} -> assets/{Music,Sounds}.
    static ComposePaths UnderRoot(const std::filesystem::path& root);
};

enum class ComposeMode { Write, Check };

struct ComposeOptions {
    ComposeMode mode = ComposeMode::Write;
    std::vector<std::string> only;  // description names to render; empty = all (and stale files are reported)
    std::ostream* progress = nullptr;
};

struct ComposeResult {
    int rendered = 0;
    std::vector<std::string> problems;  // one line each: errors, and in check mode every difference
    bool Ok() const { return problems.empty(); }
};

struct RenderedFile {
    std::string name;  // file name in its output folder
    std::vector<uint8_t> bytes;
};

std::vector<RenderedFile> RenderTrackFiles(const TrackDescription& track);
std::vector<RenderedFile> RenderSoundFiles(const SoundEffect& effect);

ComposeResult RunCompose(const ComposePaths& paths, const ComposeOptions& options);

}  // namespace sb::compose
