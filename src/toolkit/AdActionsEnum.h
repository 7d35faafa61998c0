// What happened to an advert. The member names end the advert event names ("Rewarded" + "Failed").
#pragma once
#include <cstdint>
#include <string_view>

namespace sb {

enum class AdActionsEnum : int32_t {
    Undefined = 0,
    Clicked = 1,
    Shown = 2,
    Failed = 3,
    RewardRecieved = 4,
    Request = 5,
    Loaded = 6,
    Hiden = 7,
};

// The member name of `value` ("Hiden"); empty text for a value outside the enumeration.
std::string_view MemberName(AdActionsEnum value);

}  // namespace sb
