/*
 * Imitates adverts without an advertising service. A show writes a log line and raises the shown
 * and closed events on the toolkit's bus, all before the call returns; a rewarded show also runs
 * the caller's callbacks. Banner calls only log.
 */
#include "toolkit/adapters/DummyAdsImplementation.h"

#include <any>
#include <string>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

DummyAdsImplementation::DummyAdsImplementation(World& world) : world_(world) {
    EventsObserver& o = EventsObserver::Instance(world_);
    _OnInterShown = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Shown));
    _OnRWShown = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Shown));
    _OnInterHiden = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden));
    _OnRWHiden = o.AddEvent(AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Hiden));
}

DummyAdsImplementation::~DummyAdsImplementation() {
    // The bus may already be gone at teardown, and then there is nothing to remove.
    auto* o = world_.Service<EventsObserver>();
    if (!o) return;
    // Only the events this object added (a name that was already there returned none).
    const std::pair<const TwoArgAction*, std::string> owned[] = {
        {&_OnInterShown, AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Shown)},
        {&_OnRWShown, AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Shown)},
        {&_OnInterHiden, AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden)},
        {&_OnRWHiden, AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Hiden)},
    };
    // An empty action marks an event that belongs to someone else. If the interstitial shown event
    // existed beforehand, _OnInterShown is empty and that event stays.
    for (const auto& [action, name] : owned)
        if (*action) o->RemoveEvent(name);
}

void DummyAdsImplementation::ShowInterstitial(std::string_view placementID) {
    const std::string placement(placementID);
    TarnGamesLoger::DebugLog("Show Dummy inter " + placement);
    // A placement "menu" gives the labels "InterShow menu" and "InterHiden menu". The payload is
    // the int 1, not an AdInfo, so listeners must check the type before casting.
    _OnInterShown("InterShow " + placement, std::any(1));
    _OnInterHiden("InterHiden " + placement, std::any(1));
}

void DummyAdsImplementation::ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                                          std::function<void()> rwClosed) {
    const std::string placement(placementId);
    TarnGamesLoger::DebugLog("Show Dummy rw " + placement);
    // Both callbacks run before the events are raised, so bus listeners see the state they leave
    // behind. Each show grants the reward, and an empty callback is skipped.
    if (rwClosed) rwClosed();
    if (rwCompleted) rwCompleted();
    _OnRWShown("RWShow " + placement, std::any(1));
    _OnRWHiden("RWHiden " + placement, std::any(1));
}

void DummyAdsImplementation::ShowBanner() {
    TarnGamesLoger::DebugLog("Show Dummy banner");
}

void DummyAdsImplementation::HideBanner() {
    TarnGamesLoger::DebugLog("Hide Dummy banner");
}

}  // namespace sb
