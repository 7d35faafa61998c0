// The kind of a daily prize.
#pragma once
#include <cstdint>

namespace sb {

enum class PrizeType : int32_t {
    Coins = 0,
    Skin = 1,
};

}  // namespace sb
