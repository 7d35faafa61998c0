/*
 * Builds the objects behind the toolkit's service interfaces. For adverts, analytics and design
 * events, a component offered by the caller wins if it implements the interface and is borrowed;
 * otherwise a new object is made and owned by the result. Subscriptions, rate-us and remote config
 * take no offer. Nothing is cached, so calling a method twice gives two separate objects.
 */
#include "toolkit/ImplementationsFactory.h"

#include "platform/core/Log.h"
#include "toolkit/DummyRateUs.h"
#include "toolkit/DummySubscription.h"
#include "toolkit/GameAnalyticsRemoteConfig.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/adapters/ApplovingAds.h"
#include "toolkit/adapters/ApplovingInit.h"
#include "toolkit/adapters/AppsFlyerInit.h"
#include "toolkit/adapters/DummyAdsImplementation.h"
#include "toolkit/adapters/GameAnalyticsEvents.h"
#include "toolkit/adapters/GameAnalyticsInit.h"

namespace sb {
namespace {

// Read afresh at each call, so a changed setting affects only objects created afterwards; those
// already handed out stay as they are.
bool AdsEnabled(World& world) {
    return SDKSettings::Instance(world)->adsSettings().isEnabled;
}

template <class I>
bool Implements(Component* object) {
    // A null offer simply counts as not implementing I. The cast checks the run-time type, as
    // Component itself says nothing about I; Implementation::Borrow relies on this check having
    // passed.
    return object && dynamic_cast<I*>(object) != nullptr;
}

template <class I>
Implementation<I> AdvertImplementation(World& world, Component* possibleImplementation) {
    // Tested before the setting, so an offered component serves even with adverts off. One that
    // implements only IInterstial is borrowed for interstitials, while the same offer for rewarded
    // adverts falls through to the lines below.
    if (Implements<I>(possibleImplementation)) return Implementation<I>::Borrow(*possibleImplementation);
    if (AdsEnabled(world)) return Implementation<I>(std::make_unique<ApplovingAds>(world));
    return Implementation<I>(std::make_unique<DummyAdsImplementation>(world));
}

}  // namespace

std::vector<std::unique_ptr<ISDKInit>> ImplementationsFactory::CreateSDKinits(World& world) {
    std::vector<std::unique_ptr<ISDKInit>> inits;
    // The order of insertion is the order of start-up. With adverts off the list holds two steps
    // instead of three, so callers can't rely on fixed positions.
    if (AdsEnabled(world)) inits.push_back(std::make_unique<ApplovingInit>(world));
    inits.push_back(std::make_unique<AppsFlyerInit>(world));
    inits.push_back(std::make_unique<GameAnalyticsInit>(world));
    return inits;
}

Implementation<IInterstial> ImplementationsFactory::CreateInterstitialImplementation(
    World& world, Component* possibleImplementation) {
    return AdvertImplementation<IInterstial>(world, possibleImplementation);
}

Implementation<IRewardedAd> ImplementationsFactory::CreateRewardedImplementation(
    World& world, Component* possibleImplementation) {
    return AdvertImplementation<IRewardedAd>(world, possibleImplementation);
}

Implementation<IAnalytics> ImplementationsFactory::CreateAnalyticEventsImplementation(
    World& world, Component* possibleImplementation) {
    if (Implements<IAnalytics>(possibleImplementation))
        return Implementation<IAnalytics>::Borrow(*possibleImplementation);
    // Separate from the object made for design events: the two share a class, not an instance.
    return Implementation<IAnalytics>(std::make_unique<GameAnalyticsEvents>(world));
}

Implementation<IDesignEvent> ImplementationsFactory::CreateDesignEventsImplementation(
    World& world, Component* possibleImplementation) {
    if (Implements<IDesignEvent>(possibleImplementation)) {
        Log::Info("Done");
        return Implementation<IDesignEvent>::Borrow(*possibleImplementation);
    }
    return Implementation<IDesignEvent>(std::make_unique<GameAnalyticsEvents>(world));
}

std::unique_ptr<ISubscription> ImplementationsFactory::CreateSubscriptionImplementation(World& world) {
    return std::make_unique<DummySubscription>(world);
}

std::unique_ptr<IRateUs> ImplementationsFactory::CreateRateUsImplementation(World& world) {
    return std::make_unique<DummyRateUs>(world);
}

std::unique_ptr<RemoteConfigsHandler> ImplementationsFactory::GetRemoteConfigHandler(World& world) {
    return std::make_unique<GameAnalyticsRemoteConfig>(world);
}

}  // namespace sb
