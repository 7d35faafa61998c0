/*
 * Shortens a number by counting how often it divides by 1000 and picking the suffix from that
 * count.
 */
#include "ui/screens/FloatToUiExtension.h"

#include "platform/core/Log.h"
#include "platform/ui/NumberText.h"

namespace sb {

std::string FloatToUiExtension::ToUiFormat(double value) {
    // The negated test also sends NaN this way, along with negative values, which are never
    // shortened.
    if (!(value >= 1000)) {
        if (value > 0 && value < 1) return NumberText::Fixed(value, 1);
        return NumberText::Fixed(value, 0);
    }
    static constexpr const char* kSuffixes[] = {"K", "M", "B", "T"};
    int divisions = 0;
    while (value >= 1000 && divisions < 4) {
        value /= 1000;
        ++divisions;
    }
    if (value >= 1000) Log::Warning("ToUiFormat: a value of 10^15 or more is outside the compact format");
    // At least one division has happened here, so the index is valid: 2500000 divides twice to 2.5
    // and takes "M".
    return NumberText::UpTo(value, 2) + kSuffixes[divisions - 1];
}

}  // namespace sb
