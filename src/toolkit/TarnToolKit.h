// The toolkit's facade, one per world (the process's one world): the game reaches the advert, analytics,
// subscription and rate-us managers through it. Initilize starts the toolkit once, building every
// toolkit object in a fixed order so that each event of the event bus exists before anything listens
// to it (the bus drops registrations for events not yet added):
//    1. a second start is reported and changes nothing     9. the ad limiter (listens on
//    2. marked as started                                     "InterstitialHiden", "RewardedHiden", "Start")
//    3. the subscription implementation (adds its events) 10. the ad manager ("Win"/"Fail" when automatic)
//    4. the SDK initialisers, each started in list order  11. the analytics manager
//       (the advertising one adds the advert events)      12. the rate-us manager ("Win", "Fail")
//    5. the remote-configuration handler                  13. the subscription manager ("Win", "Fail")
//    6. the advert implementation, interstitial and       14. the first subscription offer, at once
//       rewarded in one (the dummy adds its events)        15. the settings asset released
//    7. the analytics implementation ("Start", "Win", "Fail")
//    8. the rate-us implementation
// Each step is reported through TarnGamesLoger (seen with --sdk-log). The facade owns every object it
// built; they live until the world ends and are torn down managers first. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "toolkit/AdManager.h"
#include "toolkit/AdsLimiter.h"
#include "toolkit/AnalytycsManager.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRateUs.h"
#include "toolkit/ISDKInit.h"
#include "toolkit/ISubscription.h"
#include "toolkit/Implementation.h"
#include "toolkit/LocalTime.h"
#include "toolkit/RateUsManager.h"
#include "toolkit/RemoteConfigsHandler.h"
#include "toolkit/SubscriptionsManager.h"

namespace sb {

class TarnToolKit final : public EngineService {
public:
    static constexpr int kStartUpSteps = 15;

    explicit TarnToolKit(World& world);
    ~TarnToolKit() override;

    // The world's facade, installed on first use (after the world's event bus, which outlives it).
    static TarnToolKit& Instance(World& world);
    // Stores `facade` when the world has none; a second one is refused with "General SDK Instance
    // already exists". True when stored.
    static bool SetInstance(World& world, std::unique_ptr<TarnToolKit> facade);

    // Starts the toolkit once (see above). `onFirstSubscriptionClosed` may be empty.
    void Initilize(std::function<void()> onFirstSubscriptionClosed);

    bool wasInitialized() const { return wasInitialized_; }
    // None until Initilize has run.
    AdManager* adManager() const { return _adManager.get(); }
    AnalytycsManager* analyticsManager() const { return _analytycsManager.get(); }
    SubscriptionsManager* subscriptionManager() const { return _subscriptionManager.get(); }
    RateUsManager* rateUsManager() const { return _rateUsManager.get(); }

    // The clock the ad limiter reads; set before Initilize (tests), the system clock otherwise.
    void SetLocalTime(std::shared_ptr<const ILocalTime> clock) { clock_ = std::move(clock); }

    // What start-up built (tests and the cheat panel).
    const std::vector<std::unique_ptr<ISDKInit>>& sdkInits() const { return sdkInits_; }
    IInterstial* interstitialImplementation() const { return interstitial_.Get(); }
    AdsLimiter* adsLimiter() const { return adsLimiter_.get(); }
    RemoteConfigsHandler* remoteConfigHandler() const { return remoteConfig_.get(); }

private:
    void Step(int number, std::string_view what) const;

    World& world_;
    std::shared_ptr<const ILocalTime> clock_;
    bool wasInitialized_ = false;
    // In construction order, so they are torn down in reverse: managers first.
    std::unique_ptr<ISubscription> subscription_;
    std::vector<std::unique_ptr<ISDKInit>> sdkInits_;
    std::unique_ptr<RemoteConfigsHandler> remoteConfig_;
    Implementation<IInterstial> interstitial_;
    Implementation<IAnalytics> analytics_;
    std::unique_ptr<IRateUs> rateUs_;
    std::unique_ptr<AdsLimiter> adsLimiter_;
    std::unique_ptr<AdManager> _adManager;
    std::unique_ptr<AnalytycsManager> _analytycsManager;
    std::unique_ptr<RateUsManager> _rateUsManager;
    std::unique_ptr<SubscriptionsManager> _subscriptionManager;
};

}  // namespace sb
