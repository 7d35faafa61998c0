// The toolkit's analytics implementation (IAnalytics and IDesignEvent) over the analytics service:
// progression events with the hierarchy "World", the level number, "Phase" and the level's custom
// fields, and design events with text fields. Its second duty: it adds and raises the event bus's
// "Start", "Win" and "Fail" (label "LevelStart" / "LevelComplete" / "LevelFail", payload the level
// number as decimal text), which drive the ad limiter, the automatic interstitial, rate-us and the
// subscription offer. "Win" and "Fail" listeners run before the event is sent to the service.
//
// Custom fields, in this order: start: "level_cycle_number", "level_number", "level_position",
// "level_type"; complete and fail: the same first three, then "level_time", the whole seconds (fraction
// dropped) since the last level start. The level fields are those of the last start.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/sdk/IAnalyticsService.h"
#include "toolkit/EventAction.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IDesignEvent.h"
#include "toolkit/LocalTime.h"

namespace sb {

class GameAnalyticsEvents final : public IAnalytics, public IDesignEvent {
public:
    // `clock` is the device's clock (the system clock when none).
    explicit GameAnalyticsEvents(World& world, std::shared_ptr<const ILocalTime> clock = nullptr);
    ~GameAnalyticsEvents() override;
    GameAnalyticsEvents(const GameAnalyticsEvents&) = delete;
    GameAnalyticsEvents& operator=(const GameAnalyticsEvents&) = delete;

    void SendLevelStartEvent(std::int32_t levelNumber, std::int32_t cycleNumber, std::int32_t levelIndex,
                             std::string_view levelType) override;
    void SendLevelCompletedEvent() override;
    void SendLevelFailedEvent() override;
    void SendDesignEvent(std::string_view eventName,
                         const std::map<std::string, std::string>& values) override;

    TwoArgAction OnLevelStart;
    TwoArgAction OnLevelFailed;
    TwoArgAction OnLevelCompleted;

private:
    // Whole seconds since the last level start (0 before any).
    std::int64_t TimeForLevel() const;
    AnalyticsFields EndFields() const;
    void SendLevelEnd(ProgressionStatus status, const TwoArgAction& raise, const char* label,
                      const char* text);
    IAnalyticsService* Service() const { return world_.Service<IAnalyticsService>(); }

    World& world_;
    std::shared_ptr<const ILocalTime> clock_;
    std::int32_t _levelNumber = 0;
    std::int32_t _levelIndex = 0;
    std::int32_t _cycleNumber = 0;
    std::string _levelType = "Regular";
    std::optional<double> _startedLvlTime;
};

}  // namespace sb
