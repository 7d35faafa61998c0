#include "toolkit/adapters/ApplovingInit.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"

namespace sb {

void ApplovingInit::Initilize() {
    EventsObserver& observer = EventsObserver::Instance(world_);
    for (AdTypes type : {AdTypes::Interstitial, AdTypes::Rewarded}) {
        for (AdActionsEnum action : {AdActionsEnum::Shown, AdActionsEnum::Hiden, AdActionsEnum::Clicked})
            observer.AddEvent(AdEventsNameCreator::GetName(type, action));
        observer.AddEvent2(AdEventsNameCreator::GetName(type, AdActionsEnum::Failed));
    }
    observer.AddEvent2(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::RewardRecieved));
    (void)SDKSettings::GetKey(world_, "MAX_SdkKey");
}

}  // namespace sb
