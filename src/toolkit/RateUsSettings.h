// Rate-us prompt settings inside the toolkit settings asset (defaults as for a new record).
#pragma once
#include <cstdint>

namespace sb {

struct RateUsSettings {
    bool IsRateUsEnabled = true;
    int32_t shouldShowRateUsEveryNLevels = 6;  // 0: never

    bool operator==(const RateUsSettings&) const = default;
};

}  // namespace sb
