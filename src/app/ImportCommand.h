// `skybeat --import FILE`: makes a track of the player's song under the data folder and prints one
// line, the track's summary (exit 0) or why the song cannot make a track (exit 1).
#pragma once
#include <ostream>

#include "app/CommandLine.h"

namespace sb {

int RunImport(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace sb
