#include "toolkit/RateUsManager.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"

namespace sb {

RateUsManager::RateUsManager(World& world, IRateUs&) : observer_(EventsObserver::Instance(world)) {
    for (GameLoopEnum e : {GameLoopEnum::Win, GameLoopEnum::Fail})
        observer_.RegisterAction(AdEventsNameCreator::GetName(e),
                                 TwoArgAction::Bind(*this, &RateUsManager::OnLevelEnd));
}

RateUsManager::~RateUsManager() {
    for (GameLoopEnum e : {GameLoopEnum::Win, GameLoopEnum::Fail})
        observer_.RemoveAction(AdEventsNameCreator::GetName(e),
                               TwoArgAction::Bind(*this, &RateUsManager::OnLevelEnd));
}

}  // namespace sb
