/*
 * Keeps the level's numbers, type and start time from SendLevelStartEvent in members, which the
 * later complete or fail call reads back, so a start has to come first. Without one, the end is
 * reported as level 0 with a time of 0. Both ends of a level run through SendLevelEnd and differ
 * just in status, bus action and texts. The analytics service is looked up afresh for each event;
 * when there is none, the level calls still raise their bus event and write their log line.
 */
#include "toolkit/adapters/GameAnalyticsEvents.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

const std::string kWorld = "World";
const std::string kPhase = "Phase";

}  // namespace

GameAnalyticsEvents::GameAnalyticsEvents(World& world, std::shared_ptr<const ILocalTime> clock)
    : world_(world), clock_(clock ? std::move(clock) : std::make_shared<SystemLocalTime>()) {
    // The actions returned by AddEvent are kept in the public members, so raising an event later
    // needs no lookup by name.
    EventsObserver& o = EventsObserver::Instance(world_);
    OnLevelStart = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    OnLevelFailed = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    OnLevelCompleted = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
}

GameAnalyticsEvents::~GameAnalyticsEvents() {
    // Teardown asks the world for the observer and leaves when there is none, so it can run after
    // the bus has gone.
    auto* o = world_.Service<EventsObserver>();
    if (!o) return;
    if (OnLevelCompleted) o->RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
    if (OnLevelFailed) o->RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    if (OnLevelStart) o->RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
}

std::int64_t GameAnalyticsEvents::TimeForLevel() const {
    if (!_startedLvlTime) return 0;
    const double seconds = clock_->NowSeconds() - *_startedLvlTime;
    // Whole seconds, the fraction dropped (toward zero: a clock set back gives a negative time).
    if (!std::isfinite(seconds)) return 0;
    // The limit of 2147483647 either way keeps the cast in range, since converting a double that
    // does not fit is undefined. The finite check has to come first because a clamp lets NaN
    // through. For example, 12.9 seconds gives 12 and -0.5 gives 0.
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int64_t>(std::trunc(std::clamp(seconds, -kMax, kMax)));
}

void GameAnalyticsEvents::SendLevelStartEvent(std::int32_t levelNumber, std::int32_t cycleNumber,
                                              std::int32_t levelIndex, std::string_view levelType) {
    _levelNumber = levelNumber;
    _cycleNumber = cycleNumber;
    _levelIndex = levelIndex;
    // Copied into a string of its own, because the end of the level logs it long after the
    // caller's view may have gone.
    _levelType = std::string(levelType);
    const std::string number = std::to_string(_levelNumber);
    // Listeners run with the new level fields already stored, but before the start time is
    // replaced.
    OnLevelStart("LevelStart", std::any(number));
    // Read after the listeners have returned, so the time they take does not count towards the
    // level.
    _startedLvlTime = clock_->NowSeconds();
    if (IAnalyticsService* service = Service())
        service->AddProgressionEvent(ProgressionStatus::Start, kWorld, number, kPhase,
                                     {{"level_cycle_number", std::int64_t{_cycleNumber}},
                                      {"level_number", std::int64_t{_levelNumber}},
                                      {"level_position", std::int64_t{_levelIndex}},
                                      {"level_type", _levelType}},
                                     false);
    TarnGamesLoger::DebugLog("[GA] LevelStart event with level = " + number +
                             " levelcycle = " + std::to_string(_cycleNumber) +
                             " levelIndex = " + std::to_string(_levelIndex) + " LevelType = " + _levelType);
}

// The time is measured when this is called, not when the level's end was asked for, so work done
// by "Win" or "Fail" listeners is included in it.
AnalyticsFields GameAnalyticsEvents::EndFields() const {
    return {{"level_cycle_number", std::int64_t{_cycleNumber}},
            {"level_number", std::int64_t{_levelNumber}},
            {"level_position", std::int64_t{_levelIndex}},
            {"level_time", TimeForLevel()}};
}

void GameAnalyticsEvents::SendLevelEnd(ProgressionStatus status, const TwoArgAction& raise, const char* label,
                                       const char* text) {
    const std::string number = std::to_string(_levelNumber);
    raise(label, std::any(number));
    if (IAnalyticsService* service = Service())
        service->AddProgressionEvent(status, kWorld, number, kPhase, EndFields(), false);
    TarnGamesLoger::DebugLog(std::string("[GA] ") + text + " event with level = " + number +
                             " levelTime = " + std::to_string(TimeForLevel()) +
                             " levelcycle = " + std::to_string(_cycleNumber) +
                             " levelIndex = " + std::to_string(_levelIndex) + " LevelType = " + _levelType);
}

void GameAnalyticsEvents::SendLevelCompletedEvent() {
    SendLevelEnd(ProgressionStatus::Complete, OnLevelCompleted, "LevelComplete", "LevelComplete");
}

void GameAnalyticsEvents::SendLevelFailedEvent() {
    SendLevelEnd(ProgressionStatus::Fail, OnLevelFailed, "LevelFail", "LevelFail");
}

void GameAnalyticsEvents::SendDesignEvent(std::string_view eventName,
                                          const std::map<std::string, std::string>& values) {
    AnalyticsFields fields;
    fields.reserve(values.size());
    // A map iterates in key order, so the fields go out sorted by key whatever order the caller
    // filled them in. An empty map sends the event with no fields.
    for (const auto& [key, value] : values)
        fields.push_back({key, value});
    if (IAnalyticsService* service = Service()) service->AddDesignEvent(eventName, fields, false);
}

}  // namespace sb
