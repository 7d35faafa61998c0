// Difficulty label of a track, shown on the menus; stored as a 32-bit integer.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/assets/EnumTable.h"

namespace sb {

enum class SongDifficulty : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

inline constexpr EnumName<SongDifficulty> kSongDifficultyNames[] = {
    {SongDifficulty::Easy, "Easy"},
    {SongDifficulty::Normal, "Normal"},
    {SongDifficulty::Hard, "Hard"},
};

constexpr EnumTable<SongDifficulty> SongDifficultyNames() {
    return kSongDifficultyNames;
}
constexpr std::string_view ToString(SongDifficulty value) {
    return EnumToString(SongDifficultyNames(), value);
}

}  // namespace sb
