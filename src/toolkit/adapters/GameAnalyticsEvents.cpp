#include "toolkit/adapters/GameAnalyticsEvents.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"

namespace sb {

GameAnalyticsEvents::GameAnalyticsEvents(World& world) {
    EventsObserver& o = EventsObserver::Instance(world);
    start_ = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    win_ = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
    fail_ = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
}

void GameAnalyticsEvents::SendLevelStartEvent(std::int32_t levelNumber, std::int32_t, std::int32_t,
                                              std::string_view) {
    level_ = levelNumber;
    start_("LevelStart", std::any(std::to_string(level_)));
}

void GameAnalyticsEvents::SendLevelCompletedEvent() {
    win_("LevelComplete", std::any(std::to_string(level_)));
}

void GameAnalyticsEvents::SendLevelFailedEvent() {
    fail_("LevelFail", std::any(std::to_string(level_)));
}

}  // namespace sb
