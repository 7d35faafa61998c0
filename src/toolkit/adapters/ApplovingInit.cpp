/*
 * Bridges the advertising service to the toolkit's event bus and starts the service. Initilize
 * adds the events and listeners first, then calls AfterConsentCallback, which stores consent,
 * passes on the settings and starts the service; OnSdkInitialized continues when the service
 * reports ready. Each listener leaves an undo function in unsubscribe_ and each event added here
 * leaves its name in a list. The destructor works through both.
 */
#include "toolkit/adapters/ApplovingInit.h"

#include <any>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnGamesLoger.h"
#include "toolkit/adapters/AdUnitLogText.h"

namespace sb {

// Only the world is kept; the service and the bus are not touched before Initilize.
ApplovingInit::ApplovingInit(World& world) : world_(world) {}

ApplovingInit::~ApplovingInit() {
    // The undo functions hold pointers into the service's notifications, so they run only while
    // the world still has the service they were made for.
    if (ads_ && Ads() == ads_)
        for (auto& off : unsubscribe_)
            off();
    if (auto* observer = world_.Service<EventsObserver>()) {
        // Only names this object added are listed. Two-argument and three-argument events are kept
        // in separate lists because each kind has its own removal call.
        for (const auto& name : events_)
            observer->RemoveEvent(name);
        for (const auto& name : events2_)
            observer->RemoveEvent2(name);
    }
}

IAdService* ApplovingInit::Ads() const {
    return world_.Service<IAdService>();
}

void ApplovingInit::Initilize() {
    EventsObserver& observer = EventsObserver::Instance(world_);
    ads_ = Ads();
    // Two-argument events raised from a notification of (ad unit, record).
    auto wire = [&](AdTypes type, AdActionsEnum action, Event<const std::string&, const AdInfo&>* source) {
        const std::string name = AdEventsNameCreator::GetName(type, action);
        TwoArgAction raise = observer.AddEvent(name);
        // An empty action means the name was already on the bus. It is then not recorded, so
        // teardown leaves the other owner's event in place.
        if (raise) events_.push_back(name);
        // The event is already added at this point, so without a service it still exists and is
        // just never raised from here.
        if (!ads_ || !source) return;
        // The action is captured by value because the local one ends with this call, while the
        // listener lives on.
        ListenerToken token = source->Add(
            [raise](const std::string& unit, const AdInfo& info) { raise(unit, std::any(info)); });
        unsubscribe_.push_back([source, token] { source->Remove(token); });
    };
    // Same pattern for failed displays, with the error and the advert record passed as two
    // separate payloads.
    auto wire3 = [&](AdTypes type, Event<const std::string&, const AdError&, const AdInfo&>* source) {
        const std::string name = AdEventsNameCreator::GetName(type, AdActionsEnum::Failed);
        ThreeArgAction raise = observer.AddEvent2(name);
        if (raise) events2_.push_back(name);
        if (!ads_ || !source) return;
        ListenerToken token =
            source->Add([raise](const std::string& unit, const AdError& error, const AdInfo& info) {
                raise(unit, std::any(error), std::any(info));
            });
        unsubscribe_.push_back([source, token] { source->Remove(token); });
    };
    // Without a service this is null, and the calls below then pass a null source.
    AdNotifications* n = ads_ ? &ads_->Notifications() : nullptr;
    // 1. The advert events, each connected to the notification it stands for.
    wire(AdTypes::Interstitial, AdActionsEnum::Shown, n ? &n->interstitialDisplayed : nullptr);
    wire(AdTypes::Interstitial, AdActionsEnum::Hiden, n ? &n->interstitialHidden : nullptr);
    wire3(AdTypes::Interstitial, n ? &n->interstitialDisplayFailed : nullptr);
    wire(AdTypes::Interstitial, AdActionsEnum::Clicked, n ? &n->interstitialClicked : nullptr);
    wire(AdTypes::Rewarded, AdActionsEnum::Shown, n ? &n->rewardedDisplayed : nullptr);
    wire(AdTypes::Rewarded, AdActionsEnum::Hiden, n ? &n->rewardedHidden : nullptr);
    wire3(AdTypes::Rewarded, n ? &n->rewardedDisplayFailed : nullptr);
    // 2. The reward: its own event, raised by OnAdRecievedReward.
    const std::string rewardName =
        AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::RewardRecieved);
    // Kept in a member, unlike the other actions, because OnAdRecievedReward raises it later.
    OnRecievedRewardObserverCallBack = observer.AddEvent2(rewardName);
    if (OnRecievedRewardObserverCallBack) events2_.push_back(rewardName);
    if (n) {
        auto* source = &n->rewardedReceivedReward;
        ListenerToken token =
            source->Add([this](const std::string& name, const AdReward& reward, const AdInfo& info) {
                OnAdRecievedReward(name, reward, info);
            });
        unsubscribe_.push_back([source, token] { source->Remove(token); });
    }
    // 3. Clicks on rewarded adverts.
    wire(AdTypes::Rewarded, AdActionsEnum::Clicked, n ? &n->rewardedClicked : nullptr);
    // 4. No consent window is shown first.
    AfterConsentCallback();
}

void ApplovingInit::AfterConsentCallback() {
    // Written before the service check, so consent is stored even in a world without adverts.
    if (auto* prefs = world_.Service<PreferencesService>()) prefs->Store().SetInt(_consentKey, 1);
    if (!ads_) {
        TarnGamesLoger::DebugError("[SDK] No advertising service: adverts are not started");
        return;
    }
    const auto settings = SDKSettings::Instance(world_);
    // Consent, age and sale choices are set before InitializeSdk, so the service has them when it
    // starts.
    ads_->SetHasUserConsent(true);
    ads_->SetIsAgeRestrictedUser(settings->adsSettings().AgeRestrictedUser);
    ads_->SetDoNotSell(settings->adsSettings().DoNotSell);
    auto* initialized = &ads_->Notifications().sdkInitialized;
    // Attached before InitializeSdk, so a ready report that comes during that call is not missed.
    ListenerToken token = initialized->Add([this] { OnSdkInitialized(); });
    unsubscribe_.push_back([initialized, token] { initialized->Remove(token); });
    ads_->SetSdkKey(SDKSettings::GetKey(world_, "MAX_SdkKey"));
    ads_->InitializeSdk();
    ads_->LoadRewardedAd(SDKSettings::GetKey(world_, "MAX_RewardedKey"));
    ads_->LoadInterstitial(SDKSettings::GetKey(world_, "MAX_InterKey"));
    ads_->LoadBanner(SDKSettings::GetKey(world_, "MAX_BannerKey"));
}

void ApplovingInit::OnSdkInitialized() {
    IAdService* ads = Ads();
    if (!ads) return;
    Log::Info("MAX SDK Initialized");
    const std::string inter = SDKSettings::GetKey(world_, "MAX_InterKey");
    TarnGamesLoger::DebugLog("Initialize Inter with ad unit = " + AdUnitLogText(inter));
    ads->LoadInterstitial(inter);
    const std::string rewarded = SDKSettings::GetKey(world_, "MAX_RewardedKey");
    TarnGamesLoger::DebugLog("Initialize Rewarded Ad with ad unit = " + AdUnitLogText(rewarded));
    ads->LoadRewardedAd(rewarded);
    const std::string banner = SDKSettings::GetKey(world_, "MAX_BannerKey");
    TarnGamesLoger::DebugLog("Initialize Banner with ad unit = " + AdUnitLogText(banner));
    // The banner is created before its colour is set and before it is shown, as both calls refer
    // to it by its ad unit. The colour is opaque black.
    ads->CreateBanner(banner, BannerPosition::BottomCenter);
    ads->SetBannerBackgroundColor(banner, Color{0, 0, 0, 1});
    ShowBanner();
}

// The key is read afresh on each call, and without a service the call does nothing. HideBanner
// works the same way.
void ApplovingInit::ShowBanner() {
    if (IAdService* ads = Ads()) ads->ShowBanner(SDKSettings::GetKey(world_, "MAX_BannerKey"));
}

void ApplovingInit::HideBanner() {
    if (IAdService* ads = Ads()) ads->HideBanner(SDKSettings::GetKey(world_, "MAX_BannerKey"));
}

void ApplovingInit::OnAdRecievedReward(const std::string& name, const AdReward& reward,
                                       const AdInfo& adinfo) {
    // The label is the ad unit. Listeners must cast the payloads back to exactly AdReward and
    // AdInfo, in that order.
    OnRecievedRewardObserverCallBack(name, std::any(reward), std::any(adinfo));
}

}  // namespace sb
