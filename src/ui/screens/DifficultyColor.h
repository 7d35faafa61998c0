// The colour the main menu writes a track's difficulty in, one record per difficulty (configured on
// the menu's template).
#pragma once
#include "gameplay/SongDifficulty.h"
#include "platform/core/Math.h"

namespace sb {

struct DifficultyColor {
    sb::SongDifficulty SongDifficulty = sb::SongDifficulty::Easy;
    sb::Color Color = sb::Color::White();
};

}  // namespace sb
