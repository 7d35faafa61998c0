// The text of generated asset files. Fields come in the format's declaration order, one per line,
// with one platform or score ball per line, so a changed track shows as a small diff and the same
// record always gives the same bytes. The files read back with the game's own loaders.
#pragma once
#include <string>

#include "gameplay/LevelDataset.h"
#include "gameplay/LevelsCollection.h"

namespace sb::layout {

std::string TrackJsonText(const LevelDataset& track);
std::string CatalogueJsonText(const LevelsCollection& catalogue);

}  // namespace sb::layout
