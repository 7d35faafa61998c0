// --track-index N: the N-th track of the catalogue, counted from 1 as the tracks list shows them (the
// shipped tracks in play order, then the player's own imported ones), turned into its GUID so the
// program can pick it as the tracks list does. Entries whose track does not load are not counted: a
// player never sees them.
#pragma once
#include <optional>
#include <string>

namespace sb {

class World;

// The GUID of track `number` (1 = the first) of the catalogue the world's content reads, or nothing
// with `error` set to one line saying how many tracks there are. Call after RegisterGameScenes.
std::optional<std::string> CatalogueTrackGuid(World& world, int number, std::string& error);

}  // namespace sb
