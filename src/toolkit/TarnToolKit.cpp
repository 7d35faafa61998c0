/*
 * Creates the world's single toolkit facade and runs its start-up. Initilize gets implementations
 * from ImplementationsFactory, keeps them in members, and passes them on to the limiter and the
 * managers, so a step may use only what earlier steps have stored. The manager accessors return
 * null until the matching step has run.
 */
#include "toolkit/TarnToolKit.h"

#include <string>

#include "toolkit/EventsObserver.h"
#include "toolkit/ImplementationsFactory.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

TarnToolKit::TarnToolKit(World& world) : world_(world), clock_(std::make_shared<SystemLocalTime>()) {}

TarnToolKit::~TarnToolKit() = default;

TarnToolKit& TarnToolKit::Instance(World& world) {
    if (auto* toolkit = world.Service<TarnToolKit>()) return *toolkit;
    EventsObserver::Instance(world);  // installed first, so it is torn down after the facade
    return world.InstallService(std::make_unique<TarnToolKit>(world));
}

bool TarnToolKit::SetInstance(World& world, std::unique_ptr<TarnToolKit> facade) {
    // An empty facade is refused without a message; only a second one is reported.
    if (!facade) return false;
    if (world.Service<TarnToolKit>()) {
        TarnGamesLoger::DebugError("General SDK Instance already exists");
        return false;
    }
    // As in Instance, the event bus goes in before the facade so that it outlives it.
    EventsObserver::Instance(world);
    world.InstallService(std::move(facade));
    return true;
}

void TarnToolKit::Step(int number, std::string_view what) const {
    TarnGamesLoger::DebugLog("TarnToolKit start-up step " + std::to_string(number) + "/" +
                             std::to_string(kStartUpSteps) + ": " + std::string(what));
}

void TarnToolKit::Initilize(std::function<void()> onFirstSubscriptionClosed) {
    if (wasInitialized_) {
        TarnGamesLoger::DebugError("TarnToolKit was already initialized");
        return;
    }
    Step(1, "first start");
    // Set before anything is built, so a call to Initilize from within a later step is refused
    // instead of building everything twice. It also means that wasInitialized() can be true while
    // the managers are still null.
    wasInitialized_ = true;
    Step(2, "marked as started");

    Step(3, "subscription implementation");
    subscription_ = ImplementationsFactory::CreateSubscriptionImplementation(world_);

    sdkInits_ = ImplementationsFactory::CreateSDKinits(world_);
    Step(4, "starting " + std::to_string(sdkInits_.size()) + " SDKs");
    // The list is filled completely before the first initialiser starts, and it stays in a member,
    // so the initialisers live as long as the facade.
    for (const auto& init : sdkInits_)
        init->Initilize();

    Step(5, "remote-configuration handler");
    remoteConfig_ = ImplementationsFactory::GetRemoteConfigHandler(world_);

    Step(6, "advert implementation");
    interstitial_ = ImplementationsFactory::CreateInterstitialImplementation(world_, nullptr);
    // One advert implementation is viewed through two interfaces; the ad manager receives both,
    // while `interstitial_` keeps the object.
    ImplementationRef<IInterstial> interstitial = interstitial_.As<IInterstial>();
    ImplementationRef<IRewardedAd> rewarded = interstitial_.As<IRewardedAd>();

    Step(7, "analytics implementation");
    analytics_ = ImplementationsFactory::CreateAnalyticEventsImplementation(world_, nullptr);
    ImplementationRef<IDesignEvent> design = analytics_.As<IDesignEvent>();

    Step(8, "rate-us implementation");
    rateUs_ = ImplementationsFactory::CreateRateUsImplementation(world_);

    Step(9, "ad limiter");
    // The limiter receives the clock here; SetLocalTime merely replaces the member, so another
    // clock has to be set before this step.
    adsLimiter_ = std::make_unique<AdsLimiter>(world_, *remoteConfig_, clock_);

    Step(10, "ad manager");
    _adManager = std::make_unique<AdManager>(world_, interstitial, rewarded, *adsLimiter_);

    Step(11, "analytics manager");
    // The manager needs both interfaces. If either is absent it stays null and start-up carries
    // on, which is why users of analyticsManager() have to test for null.
    if (analytics_.Get() && design.Get())
        _analytycsManager = std::make_unique<AnalytycsManager>(world_, *analytics_.Get(), *design.Get());
    else
        TarnGamesLoger::DebugError("TarnToolKit: the analytics implementation sends no design events");

    Step(12, "rate-us manager");
    _rateUsManager = std::make_unique<RateUsManager>(world_, *rateUs_);

    Step(13, "subscription manager");
    _subscriptionManager = std::make_unique<SubscriptionsManager>(world_, *subscription_);

    Step(14, "first subscription offer");
    // Runs after all managers are in place, so code reached by the offer can already use them
    // through the facade. An empty callback is replaced by one that does nothing.
    _subscriptionManager->FirstSubscription(onFirstSubscriptionClosed ? std::move(onFirstSubscriptionClosed)
                                                                      : std::function<void()>([] {}));

    Step(15, "settings released");
    // Comes last because earlier steps read the settings, the subscription manager's constructor
    // among them. A later read loads the asset again.
    SDKSettings::SetInstance(world_, nullptr);
}

}  // namespace sb
