#include "toolkit/adapters/DummyAdsImplementation.h"

#include <string>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"

namespace sb {

DummyAdsImplementation::DummyAdsImplementation(World& world) {
    EventsObserver& o = EventsObserver::Instance(world);
    interShown_ = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Shown));
    interHiden_ = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden));
    rewardedShown_ = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Shown));
    rewardedHiden_ = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Hiden));
}

void DummyAdsImplementation::ShowInterstitial(std::string_view placementID) {
    interShown_("InterShow " + std::string(placementID), std::any(1));
    interHiden_("InterHiden " + std::string(placementID), std::any(1));
}

void DummyAdsImplementation::ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                                          std::function<void()> rwClosed) {
    rewardedShown_("RWShow " + std::string(placementId), std::any(1));
    rewardedHiden_("RWHiden " + std::string(placementId), std::any(1));
    if (rwClosed) rwClosed();
    if (rwCompleted) rwCompleted();
}

}  // namespace sb
