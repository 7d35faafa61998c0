// The headless main job: the autoplay bot plays runs through the whole game (the loader scene, the
// main menu, the run, the win or lose flow) on the virtual clock, and each finished run is printed as
// a summary line or a JSON object. Progress is the player's own: it persists in the data directory.
#pragma once
#include <cstdint>
#include <string>

#include "app/AutoplayBot.h"

namespace sb {

class World;

// "track NAME: won, score S, 3 stars, Perfect P, Great G, missed M, coins C (roulette x5: +R), 61.2 s
// virtual, 0.8 s wall" (the roulette part only when its reward was taken)
std::string AutoplaySummaryLine(const AutoplayRun& run);
// The same as one JSON object (no new line).
std::string AutoplayJson(const AutoplayRun& run);
// The world's state hash with the run's score, combo and wallet folded in: equal after the same
// frames of the same script and seed.
uint64_t GameStateHash(const World& world);

}  // namespace sb
