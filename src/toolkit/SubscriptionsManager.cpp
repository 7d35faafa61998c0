#include "toolkit/SubscriptionsManager.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnToolKit.h"

namespace sb {

SubscriptionsManager::SubscriptionsManager(World& world, ISubscription& subscription)
    : observer_(EventsObserver::Instance(world)), subscription_(subscription) {
    for (GameLoopEnum e : {GameLoopEnum::Win, GameLoopEnum::Fail})
        observer_.RegisterAction(AdEventsNameCreator::GetName(e),
                                 TwoArgAction::Bind(*this, &SubscriptionsManager::OnLevelEnd));
    interval_ = SDKSettings::Instance(world)->subscriptionSettings().showSubscriptionEvery;
}

SubscriptionsManager::~SubscriptionsManager() {
    for (GameLoopEnum e : {GameLoopEnum::Win, GameLoopEnum::Fail})
        observer_.RemoveAction(AdEventsNameCreator::GetName(e),
                               TwoArgAction::Bind(*this, &SubscriptionsManager::OnLevelEnd));
}

void SubscriptionsManager::FirstSubscription(std::function<void()> onSubscriptionClosed) {
    subscription_.FirstSubscription(std::move(onSubscriptionClosed));
}

bool SubscriptionsManager::CanShowSubscription(World& world, std::int32_t level) {
    std::int32_t interval = kDefaultInterval;
    if (auto* toolkit = world.Service<TarnToolKit>(); toolkit && toolkit->subscriptionManager())
        interval = toolkit->subscriptionManager()->interval();
    return interval > 0 && level % interval == 0;
}

}  // namespace sb
