// Runs the game for parsed options: picks the backend, builds the world and its services, loops.
#pragma once
#include <functional>

#include "app/CommandLine.h"

namespace sb {

class World;

// What a measurement of the whole program (a benchmark) watches of its run, each optional.
struct RunWatch {
    // Before every step of the world, once the frame's input is in (after the autoplay bot's touches).
    std::function<void(World&)> beforeStep;
    // After every step of the world (on the desktop before the frame is drawn); false ends the run.
    std::function<bool(World&)> afterStep;
    // After every frame is done (on the desktop once it is drawn and swapped).
    std::function<void(World&)> afterFrame;
};

// Call first in main(): large blocks (a track's decoded music) go back to the system when freed.
void TuneProcessAllocator();

// Returns the process exit code.
int RunProgram(const CommandLine& options, const RunWatch& watch = {});

}  // namespace sb
