// The game-loop moments the toolkit's event bus names events after ("Start", "Win", ...). The member
// names are the event names (AdEventsNameCreator), so they are spelt exactly as the events are.
#pragma once
#include <cstdint>
#include <string_view>

namespace sb {

enum class GameLoopEnum : int32_t {
    Start = 0,
    Win = 1,
    Fail = 2,
    Init = 3,
    SubscriptionClosed = 4,
    SubscriptionShow = 5,
};

// The member name of `value` ("Win"); empty text for a value outside the enumeration.
std::string_view MemberName(GameLoopEnum value);

}  // namespace sb
