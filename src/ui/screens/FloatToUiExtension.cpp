#include "ui/screens/FloatToUiExtension.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "platform/ui/NumberText.h"

namespace sb {

std::string FloatToUiExtension::ToUiFormat(float value) {
    if (value < 1000.0f) return NumberText::Fixed(value, value > 0.0f && value < 1.0f ? 1 : 0);
    static constexpr std::array<std::string_view, 4> kSuffixes = {"K", "M", "B", "T"};
    size_t divisions = 0;
    // NaN never compares below 1000 and infinity stays infinite: both run out of suffixes too.
    while (!(value < 1000.0f) && divisions <= kSuffixes.size()) {
        value /= 1000.0f;
        ++divisions;
    }
    if (divisions > kSuffixes.size())
        throw std::out_of_range("ToUiFormat: the value is outside the formatter's range (10^15 and above)");
    return NumberText::UpTo(value, 2) + std::string(kSuffixes[divisions - 1]);
}

}  // namespace sb
