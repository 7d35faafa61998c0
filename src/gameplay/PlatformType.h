// Kinds of platform on a track, stored as 32-bit integers. None marks builder-placed objects that are
// not designed platforms (the barrier behind a moved platform); Finish is created by the builder at the
// end of every track and never appears in a track's design.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/assets/EnumTable.h"

namespace sb {

enum class PlatformType : int32_t {
    None = 0,
    Simple = 1,
    Moved = 2,
    Slide = 3,
    Finish = 4,
};

inline constexpr EnumName<PlatformType> kPlatformTypeNames[] = {
    {PlatformType::None, "None"},   {PlatformType::Simple, "Simple"}, {PlatformType::Moved, "Moved"},
    {PlatformType::Slide, "Slide"}, {PlatformType::Finish, "Finish"},
};

constexpr EnumTable<PlatformType> PlatformTypeNames() {
    return kPlatformTypeNames;
}
constexpr std::string_view ToString(PlatformType value) {
    return EnumToString(PlatformTypeNames(), value);
}

}  // namespace sb
