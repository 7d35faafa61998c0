// Reads a track's pattern description (JSON) into a TrackDescription, refusing anything it cannot
// render faithfully: unknown instruments or settings, malformed step strings, impossible tempos,
// sections that name missing patterns, and music too long for the game's track scroll.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

// The game's track scroll stops after 100 s of movement, so the music (with its tail) must end well
// before that.
constexpr double kMaxTrackSeconds = 95.0;
constexpr double kMinBpm = 20.0;
constexpr double kMaxBpm = 300.0;
// Far more than fits in kMaxTrackSeconds at any tempo; keeps every step count small.
constexpr int kMaxBars = 1000;

// Parses description text; `source` names it in error messages. Throws ComposeError.
TrackDescription ParseTrackDescription(std::string_view jsonText, const std::string& source);
// Reads and parses a description file. Throws ComposeError.
TrackDescription LoadTrackDescription(const std::filesystem::path& file);

// True when `name` is usable as a file stem: 1 to 64 letters, digits, '_' or '-'.
bool IsSafeName(std::string_view name);

}  // namespace sb::compose
