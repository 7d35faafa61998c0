// Coin arithmetic for 32-bit stored amounts: the exact sum in 64 bits, capped to the 32-bit range. A
// capped sum is logged with what it was for, so a balance never wraps around to a negative number.
#pragma once
#include <cstdint>
#include <string_view>

namespace sb {

// a + b, capped to [INT32_MIN, INT32_MAX]; a capped result writes one log line naming `what`.
int32_t CappedCoinSum(int32_t a, int32_t b, std::string_view what);

}  // namespace sb
