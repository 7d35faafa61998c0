/*
 * Counts "Win" and "Fail" events from the EventsObserver in one shared counter and tests it for a
 * prompt after each. Both events must be added before construction, or the observer drops the
 * registrations.
 */
#include "toolkit/RateUsManager.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/SubscriptionsManager.h"

namespace sb {

RateUsManager::RateUsManager(World& world, IRateUs& implementation)
    : world_(world), _rateUsImplementation(implementation) {
    _shouldShowEveryN = SDKSettings::Instance(world_)->rateUsSettings().shouldShowRateUsEveryNLevels;
    EventsObserver& o = EventsObserver::Instance(world_);
    o.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                     TwoArgAction::Bind(*this, &RateUsManager::ShowRateUs));
    o.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                     TwoArgAction::Bind(*this, &RateUsManager::ShowRateUs));
}

RateUsManager::~RateUsManager() {
    // Service, unlike Instance, doesn't install a new observer during teardown. Removal works by
    // equality, so these Bind calls must match the constructor's.
    if (auto* o = world_.Service<EventsObserver>()) {
        o->RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                        TwoArgAction::Bind(*this, &RateUsManager::ShowRateUs));
        o->RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                        TwoArgAction::Bind(*this, &RateUsManager::ShowRateUs));
    }
}

void RateUsManager::ShowRateUs(const std::string&, const std::any&) {
    // Stops at the maximum, since signed overflow is undefined. Counting comes before the test, so
    // the first level is tested as 1, not 0.
    if (_playedLvls < INT32_MAX) ++_playedLvls;
    if (IsTurn(_playedLvls, _shouldShowEveryN) &&
        !SubscriptionsManager::CanShowSubscription(world_, _playedLvls))
        _rateUsImplementation.ShowRateUS();
}

}  // namespace sb
