/*
 * Shows interstitial and rewarded adverts and requests the next one when a show ends. Reload
 * listeners stay on the event bus for the object's whole life, on the close and failure events
 * that ApplovingInit raises. A rewarded show adds two listeners of its own, one for the service's
 * reward notification and one for the close event. OnAdClose takes them off, and the destructor
 * clears what is left.
 */
#include "toolkit/adapters/ApplovingAds.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

// Builds names the same way as ApplovingInit, so the listeners here meet the events raised there.
std::string Name(AdTypes type, AdActionsEnum action) {
    return AdEventsNameCreator::GetName(type, action);
}

}  // namespace

// Both keys are copied once here, so a later change in the key store does not reach this object.
ApplovingAds::ApplovingAds(World& world) : world_(world), ads_(world.Service<IAdService>()) {
    _interstitialKey = SDKSettings::GetKey(world_, "MAX_InterKey");
    _rewardedKey = SDKSettings::GetKey(world_, "MAX_RewardedKey");
    EventsObserver& o = EventsObserver::Instance(world_);
    // Failure events carry three arguments and close events two, which is why the failure handlers
    // are separate methods that drop the last argument and forward to the reload.
    o.RegisterAction(Name(AdTypes::Interstitial, AdActionsEnum::Failed),
                     ThreeArgAction::Bind(*this, &ApplovingAds::ReloadInterstitialAfterFailure));
    o.RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Failed),
                     ThreeArgAction::Bind(*this, &ApplovingAds::ReloadRewardedAfterFailure));
    o.RegisterAction(Name(AdTypes::Interstitial, AdActionsEnum::Hiden),
                     TwoArgAction::Bind(*this, &ApplovingAds::ReloadInterstitial));
    o.RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                     TwoArgAction::Bind(*this, &ApplovingAds::ReloadRewarded));
}

ApplovingAds::~ApplovingAds() {
    // Looked up as a pointer, because the bus may already be gone from the world at teardown. The
    // actions are bound again from the same object and method to name the registrations to remove.
    if (auto* o = world_.Service<EventsObserver>()) {
        o->RemoveAction(Name(AdTypes::Interstitial, AdActionsEnum::Failed),
                        ThreeArgAction::Bind(*this, &ApplovingAds::ReloadInterstitialAfterFailure));
        o->RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Failed),
                        ThreeArgAction::Bind(*this, &ApplovingAds::ReloadRewardedAfterFailure));
        o->RemoveAction(Name(AdTypes::Interstitial, AdActionsEnum::Hiden),
                        TwoArgAction::Bind(*this, &ApplovingAds::ReloadInterstitial));
        o->RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                        TwoArgAction::Bind(*this, &ApplovingAds::ReloadRewarded));
        // Close handlers of shows that never closed.
        const TwoArgAction close = TwoArgAction::Bind(*this, &ApplovingAds::OnAdClose);
        const std::string hidden = Name(AdTypes::Rewarded, AdActionsEnum::Hiden);
        // The count shows whether a call removed anything. With two leftover close handlers and
        // one listener of another object, taking off one per call, it goes 3, 2, 1 and then stays
        // at 1, which ends the loop.
        while (o->HasEvent(hidden) && o->ListenerCount(hidden) > 0) {
            const size_t before = o->ListenerCount(hidden);
            o->RemoveAction(hidden, close);
            if (o->ListenerCount(hidden) == before) break;
        }
    }
    // Tokens mean something only to the service that issued them, so they are used only if the
    // world still has that same service.
    if (ads_ && Ads() == ads_)
        for (ListenerToken t : rewardTokens_)
            ads_->Notifications().rewardedReceivedReward.Remove(t);
}

// The event's label and payload are ignored; the stored key decides what is loaded. Without a
// service nothing happens.
void ApplovingAds::ReloadInterstitial(const std::string&, const std::any&) {
    if (IAdService* ads = Ads()) ads->LoadInterstitial(_interstitialKey);
}

void ApplovingAds::ReloadRewarded(const std::string&, const std::any&) {
    if (IAdService* ads = Ads()) ads->LoadRewardedAd(_rewardedKey);
}

void ApplovingAds::ReloadInterstitialAfterFailure(const std::string& name, const std::any& error,
                                                  const std::any&) {
    ReloadInterstitial(name, error);
}

void ApplovingAds::ReloadRewardedAfterFailure(const std::string& name, const std::any& error,
                                              const std::any&) {
    ReloadRewarded(name, error);
}

bool ApplovingAds::IsInterstitialReady() const {
    IAdService* ads = Ads();
    return ads && ads->IsInitialized() && ads->IsInterstitialReady(_interstitialKey);
}

bool ApplovingAds::IsRewardedVideoReady() const {
    IAdService* ads = Ads();
    return ads && ads->IsInitialized() && ads->IsRewardedAdReady(_rewardedKey);
}

// No banner unit is checked: an initialized service is enough.
bool ApplovingAds::IsBannerReady() const {
    IAdService* ads = Ads();
    return ads && ads->IsInitialized();
}

bool ApplovingAds::IsAdAvaliable(AdTypes type) {
    switch (type) {
        case AdTypes::Rewarded:
            return IsRewardedVideoReady();
        case AdTypes::Interstitial:
            return IsInterstitialReady();
        // Other kinds answer false here, even while IsBannerReady would answer true.
        default:
            return false;
    }
}

void ApplovingAds::ShowInterstitial(std::string_view placementID) {
    const bool ready = IsInterstitialReady();
    TarnGamesLoger::DebugLog(std::string("ShownInter ") + (ready ? "True" : "False"));
    // Ads() needs no null check here, because ready is true only when a service was found.
    if (ready) Ads()->ShowInterstitial(_interstitialKey, placementID);
}

void ApplovingAds::ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                                std::function<void()> rwClosed) {
    if (!IsRewardedVideoReady()) return;
    IAdService* ads = Ads();
    ads->ShowRewardedAd(_rewardedKey, placementId);
    _rwClosed = std::move(rwClosed);
    _rwRewarded = std::move(rwCompleted);
    // Recorded together with the token, since the destructor compares it with the world's current
    // service.
    ads_ = ads;
    rewardTokens_.push_back(ads->Notifications().rewardedReceivedReward.Add(
        [this](const std::string& name, const AdReward& reward, const AdInfo& info) {
            OnAdReward(name, reward, info);
        }));
    EventsObserver::Instance(world_).RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                                                    TwoArgAction::Bind(*this, &ApplovingAds::OnAdClose));
}

void ApplovingAds::OnAdReward(const std::string&, const AdReward&, const AdInfo&) {
    // The member is emptied before the call, so a repeated reward finds nothing to run. With two
    // subscriptions left from two shows, one reward arrives here twice but pays out once.
    if (_rwRewarded) std::exchange(_rwRewarded, nullptr)();
}

void ApplovingAds::OnAdClose(const std::string&, const std::any&) {
    if (_rwClosed) std::exchange(_rwClosed, nullptr)();
    EventsObserver::Instance(world_).RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                                                  TwoArgAction::Bind(*this, &ApplovingAds::OnAdClose));
    if (!rewardTokens_.empty()) {
        // The token is dropped from the list even when the service is gone and there is nothing
        // left to unsubscribe from.
        if (IAdService* ads = Ads()) ads->Notifications().rewardedReceivedReward.Remove(rewardTokens_.back());
        rewardTokens_.pop_back();
    }
}

}  // namespace sb
