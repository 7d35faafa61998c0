// Progression events for the analytics SDK: a level started (its number, loop cycle, catalogue index
// and kind), completed or failed.
#pragma once
#include <cstdint>
#include <string_view>

namespace sb {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SendLevelCompletedEvent() = 0;
    virtual void SendLevelStartEvent(std::int32_t levelNumber, std::int32_t cycleNumber,
                                     std::int32_t levelIndex, std::string_view levelType) = 0;
    virtual void SendLevelFailedEvent() = 0;
};

}  // namespace sb
