// The text forms of one-bar patterns. Drums: a step string of 16 characters, "x...x...x...x...",
// where x is a hit, X an accented hit, o a ghost hit and . a rest (spaces and | are ignored).
// Tonal instruments: 1, 2, 4, 8 or 16 space-separated cells splitting the bar evenly, each a note
// ("A2"), a chord ("A3+C4+E4"), "-" holding the previous note, or "." a rest; a trailing ! accents.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "compose/synth/TrackDescription.h"

namespace sb::compose {

// Both throw ComposeError with a message starting with `where`.
std::vector<PatternEvent> ParseDrumSteps(std::string_view text, const std::string& where);
std::vector<PatternEvent> ParseNoteCells(std::string_view text, const std::string& where);

}  // namespace sb::compose
