// Compact number text for coin amounts on the HUD and the lucky boxes. Below 1000: a value strictly
// between 0 and 1 with one decimal ("0.5"), anything else with none ("999", "0", "-12"); from 1000 on
// the value is divided by 1000 until it is below 1000 and written with up to two decimals, trailing
// zeros dropped, and the suffix of the number of divisions: K, M, B, T ("1K", "1.5K", "1.23M";
// 999999 gives "1000K", since 999.999 rounds to 1000). The decimal point is '.' on every machine
// (NumberText's defined format).
//
// Range: values of 10^15 and above (five or more divisions, counted in float steps, so 1e15f itself,
// the float nearest 10^15, is one of them), and NaN or infinity, have no suffix and throw
// std::out_of_range. Callers pass whole coin counts, which are 32-bit and stay far below, so the
// game never reaches the throw; it marks a caller's mistake instead of showing a wrong amount.
#pragma once
#include <string>

namespace sb {

struct FloatToUiExtension {
    static std::string ToUiFormat(float value);
};

}  // namespace sb
