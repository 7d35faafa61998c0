/*
 * Adds two coin amounts in a wider type and narrows the result only once it is known to fit.
 */
#include "economy/CoinSum.h"

#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace sb {

int32_t CappedCoinSum(int32_t a, int32_t b, std::string_view what) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Widening precedes the addition because int32_t overflow is undefined: 2147483647 + 1 is
    // 2147483648 here, then capped to 2147483647.
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > kMax || sum < kMin) {
        const int64_t capped = sum > kMax ? kMax : kMin;
        Log::Warning(std::string(what) + ": " + std::to_string(a) + " + " + std::to_string(b) +
                     " does not fit a 32-bit amount; kept at " + std::to_string(capped));
        return static_cast<int32_t>(capped);
    }
    return static_cast<int32_t>(sum);
}

}  // namespace sb
