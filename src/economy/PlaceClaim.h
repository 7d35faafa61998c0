// Where a skin is obtained: bought in the shop, won by progress over won tracks, or given by the daily
// reward. Stored as a 32-bit integer.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/assets/EnumTable.h"

namespace sb {

enum class PlaceClaim : int32_t {
    Shop = 0,
    WinProgress = 1,
    Daily = 2,
};

inline constexpr EnumName<PlaceClaim> kPlaceClaimNames[] = {
    {PlaceClaim::Shop, "Shop"},
    {PlaceClaim::WinProgress, "WinProgress"},
    {PlaceClaim::Daily, "Daily"},
};

constexpr EnumTable<PlaceClaim> PlaceClaimNames() {
    return kPlaceClaimNames;
}
constexpr std::string_view ToString(PlaceClaim value) {
    return EnumToString(PlaceClaimNames(), value);
}

}  // namespace sb
