// The kinds of advert. The member names start the advert event names ("Interstitial" + "Hiden").
#pragma once
#include <cstdint>
#include <string_view>

namespace sb {

enum class AdTypes : int32_t {
    Banner = 0,
    Interstitial = 1,
    Rewarded = 2,
};

// The member name of `value` ("Rewarded"); empty text for a value outside the enumeration.
std::string_view MemberName(AdTypes value);

}  // namespace sb
