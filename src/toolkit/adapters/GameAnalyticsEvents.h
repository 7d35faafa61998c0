// PLACEHOLDER until the adapters land: progression and design events. Adds "Start", "Win" and "Fail"
// and raises them with the level number as text.
#pragma once
#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IDesignEvent.h"

namespace sb {

class GameAnalyticsEvents final : public IAnalytics, public IDesignEvent {
public:
    explicit GameAnalyticsEvents(World& world);
    void SendLevelCompletedEvent() override;
    void SendLevelStartEvent(std::int32_t levelNumber, std::int32_t cycleNumber, std::int32_t levelIndex,
                             std::string_view levelType) override;
    void SendLevelFailedEvent() override;
    void SendDesignEvent(std::string_view, const std::map<std::string, std::string>&) override {}

private:
    TwoArgAction start_, win_, fail_;
    std::int32_t level_ = 0;
};

}  // namespace sb
