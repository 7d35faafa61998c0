// The one entry point through which the game asks for adverts. Interstitial requests are counted; every
// request whose count falls on the subscription turn is swallowed (that moment belongs to the
// subscription offer), and the rest go to the interstitial implementation only when the limiter
// agrees. Rewarded requests are never limited and go straight to the rewarded implementation.
//
// What a caller of ShowRewardedAd can rely on: with adverts on and one ready, `rwCompleted` once when
// the reward is earned and `rwClosed` once when the advert has closed, later, in the order the SDK
// reports them; with none ready, or when the display fails, neither is ever called (never wait for
// them to unlock a screen); with adverts switched off, `rwClosed` and then `rwCompleted` at once.
// Either callback may be empty. ShowInterstitialAd never calls back.
//
// When the settings ask for automatic interstitials it listens on "Win" and "Fail" (placements
// "OnWinScreen" and "OnLoseScreen") and takes those listeners back when destroyed. Main thread only.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRewardedAd.h"
#include "toolkit/Implementation.h"

namespace sb {

class AdsLimiter;
class EventsObserver;

class AdManager {
public:
    AdManager(World& world, ImplementationRef<IInterstial> interstitialSystem,
              ImplementationRef<IRewardedAd> rewardedSystem, AdsLimiter& adsLimiter);
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Asks for an interstitial advert at `placementId`; returns at once.
    void ShowInterstitialAd(std::string_view placementId);
    // Shows a rewarded advert at `placementId` (see above for the callbacks).
    void ShowRewardedAd(std::string_view placementId, std::function<void()> rwCompleted,
                        std::function<void()> rwClosed);

    // Interstitial requests so far (also those swallowed or refused).
    std::int32_t playedLvl() const { return _playedLvl; }
    // The placement of the newest interstitial request, shown or not (empty before the first).
    const std::string& lastInterstitialRequest() const { return _lastInterstitialRequest; }
    bool useAutoInter() const { return _useAutoInter; }

private:
    void OnWin(const std::string& eventName, const std::any& parametrs);
    void OnFail(const std::string& eventName, const std::any& parametrs);

    World& world_;
    EventsObserver& observer_;
    ImplementationRef<IInterstial> _interstitialSystem;
    ImplementationRef<IRewardedAd> _rewardedSystem;
    AdsLimiter& _adsLimiter;
    std::int32_t _playedLvl = 0;
    std::string _lastInterstitialRequest;
    bool _useAutoInter = false;
};

}  // namespace sb
