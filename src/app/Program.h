// Runs the game for parsed options: picks the backend, builds the world and its services, loops.
#pragma once
#include "app/CommandLine.h"

namespace sb {

// Returns the process exit code.
int RunProgram(const CommandLine& options);

}  // namespace sb
