/*
 * Counts, filters and forwards advert requests. An interstitial request is recorded first, then
 * offered to the subscription check, then to the limiter, and only then reaches the
 * implementation. Automatic requests after a win or a fail enter through the same method as direct
 * calls, so they share one count.
 */
#include "toolkit/AdManager.h"

#include <limits>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/AdsLimiter.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/SubscriptionsManager.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

AdManager::AdManager(World& world, ImplementationRef<IInterstial> interstitialSystem,
                     ImplementationRef<IRewardedAd> rewardedSystem, AdsLimiter& adsLimiter)
    : world_(world),
      observer_(EventsObserver::Instance(world)),
      _interstitialSystem(std::move(interstitialSystem)),
      _rewardedSystem(std::move(rewardedSystem)),
      _adsLimiter(adsLimiter) {
    // Read once and kept, so the destructor undoes exactly what was registered here even if the
    // settings change in between.
    _useAutoInter = SDKSettings::Instance(world_)->adsSettings().automaticInterOnComleteLevel;
    if (_useAutoInter) {
        observer_.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                                 TwoArgAction::Bind(*this, &AdManager::OnWin));
        observer_.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                                 TwoArgAction::Bind(*this, &AdManager::OnFail));
    }
}

AdManager::~AdManager() {
    if (!_useAutoInter) return;
    // The action is bound afresh, so object and method must match those given at registration for
    // the listener to be found.
    observer_.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                           TwoArgAction::Bind(*this, &AdManager::OnWin));
    observer_.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                           TwoArgAction::Bind(*this, &AdManager::OnFail));
}

void AdManager::ShowInterstitialAd(std::string_view placementId) {
    // Stops at the largest int32, since signed overflow is undefined. Counting before the checks
    // means the first request asks about turn 1 and refused requests count too.
    if (_playedLvl < std::numeric_limits<std::int32_t>::max()) ++_playedLvl;
    _lastInterstitialRequest = placementId;
    // Asked before the limiter, so a request swallowed for the subscription never reaches
    // CanShowInter.
    if (SubscriptionsManager::CanShowSubscription(world_, _playedLvl)) return;
    if (!_adsLimiter.CanShowInter()) return;
    TarnGamesLoger::DebugLog("Show Interstitial with placement id = " + std::string(placementId));
    if (IInterstial* system = _interstitialSystem.Get()) system->ShowInterstitial(placementId);
}

// If the limiter refuses or there is no implementation, both callbacks are dropped without being
// called.
void AdManager::ShowRewardedAd(std::string_view placementId, std::function<void()> rwCompleted,
                               std::function<void()> rwClosed) {
    if (!_adsLimiter.CanShowRW()) return;
    TarnGamesLoger::DebugLog("Show Rewarded with placement id = " + std::string(placementId));
    if (IRewardedAd* system = _rewardedSystem.Get())
        system->ShowRewarded(placementId, std::move(rwCompleted), std::move(rwClosed));
}

// Ignores the event's name and parameters. Wins and fails advance the same counter: one of each
// brings it to 2.
void AdManager::OnWin(const std::string&, const std::any&) {
    ShowInterstitialAd("OnWinScreen");
}

void AdManager::OnFail(const std::string&, const std::any&) {
    ShowInterstitialAd("OnLoseScreen");
}

}  // namespace sb
