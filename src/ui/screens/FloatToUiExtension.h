// Compact number text for coin amounts: below 1000 the number itself (one decimal between 0 and 1),
// otherwise divided by 1000 until below 1000 with the suffix K, M, B or T and up to two decimals
// (1500 -> "1.5K", 1234567 -> "1.23M"). Values of 10^15 and above are outside the format's range:
// they are logged and written in T.
#pragma once
#include <string>

namespace sb {

struct FloatToUiExtension {
    static std::string ToUiFormat(double value);
};

}  // namespace sb
