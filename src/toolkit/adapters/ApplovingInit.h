// Start-up of the advertising service (an ISDKInit, run by the toolkit's start-up when adverts are on)
// and the bottom banner (IBannerAd). It turns the service's display, close, click, display-failure and
// reward notifications into events of the toolkit's event bus, records the player's consent, starts
// the service with its key, asks for one advert of each kind and, once the service reports that it
// is ready, loads them again and shows the banner at the bottom of the screen.
//
// Event wiring, in the order the events are added: "InterstitialShown", "InterstitialHiden",
// "InterstitialFailed" (three arguments), "InterstitialClicked", "RewardedShown", "RewardedHiden",
// "RewardedFailed" (three arguments), "RewardedRewardRecieved" (three arguments), "RewardedClicked".
// Labels are the ad unit identifier; payloads the service's records (AdInfo, AdError, AdReward) in a
// std::any. A world without an advertising service gets the events and nothing else.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/sdk/IAdService.h"
#include "toolkit/EventAction.h"
#include "toolkit/IBannerAd.h"
#include "toolkit/ISDKInit.h"

namespace sb {

class ApplovingInit final : public ISDKInit, public IBannerAd {
public:
    static constexpr std::string_view _consentKey = "AcceptedConcent";

    explicit ApplovingInit(World& world);
    ~ApplovingInit() override;
    ApplovingInit(const ApplovingInit&) = delete;
    ApplovingInit& operator=(const ApplovingInit&) = delete;

    void Initilize() override;
    void ShowBanner() override;
    void HideBanner() override;

    // Connection callback of "RewardedRewardRecieved".
    ThreeArgAction OnRecievedRewardObserverCallBack;

private:
    void AfterConsentCallback();
    void OnSdkInitialized();
    void OnAdRecievedReward(const std::string& name, const AdReward& reward, const AdInfo& adinfo);
    // The service, if the world still has it.
    IAdService* Ads() const;

    World& world_;
    IAdService* ads_ = nullptr;  // the service the listeners below are on
    // Takes each of this object's listeners off the service again.
    std::vector<std::function<void()>> unsubscribe_;
    std::vector<std::string> events_, events2_;  // the events this added, to remove at teardown
};

}  // namespace sb
