// The advertising service the game's advert adapter talks to: consent flags, start-up with a key,
// loading, readiness and display of interstitial and rewarded adverts by ad unit identifier, a banner,
// and the notifications an advertising network sends back. A world service
// (World::Service<IAdService>()); a world without one shows no adverts.
//
// Every notification is delivered on the main thread from the service's own frame step, never from
// inside the call that caused it: a caller can show an advert and then get ready for its notifications.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sb {

enum class AdFormat { Interstitial, Rewarded, Banner };

// What the network tells about the advert a notification concerns.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;    // the text given to the show call; empty for banners
    std::string networkName;  // the network that filled the advert
    double revenue = 0;       // impression revenue in US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The notifications of an advertising service, each an event the adapter connects to.
struct AdNotifications {
    Event<> sdkInitialized;
    Event<const std::string&, const AdInfo&> interstitialDisplayed;
    Event<const std::string&, const AdInfo&> interstitialHidden;
    Event<const std::string&, const AdInfo&> interstitialClicked;
    Event<const std::string&, const AdError&, const AdInfo&> interstitialDisplayFailed;
    Event<const std::string&, const AdInfo&> rewardedDisplayed;
    Event<const std::string&, const AdInfo&> rewardedHidden;
    Event<const std::string&, const AdInfo&> rewardedClicked;
    Event<const std::string&, const AdError&, const AdInfo&> rewardedDisplayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> rewardedReceivedReward;
};

class IAdService : public EngineService {
public:
    // ---- privacy flags (set before start-up) ----
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    // ---- start-up: sdkInitialized follows InitializeSdk ----
    // The key is a secret: services never log or show it.
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // ---- full-screen adverts ----
    virtual void LoadInterstitial(std::string_view adUnit) = 0;
    virtual void LoadRewardedAd(std::string_view adUnit) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnit) const = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnit) const = 0;
    // Shows the loaded advert of the unit; an advert that cannot be shown raises the display-failed
    // notification of its kind.
    virtual void ShowInterstitial(std::string_view adUnit, std::string_view placement) = 0;
    virtual void ShowRewardedAd(std::string_view adUnit, std::string_view placement) = 0;

    // ---- banner ----
    virtual void LoadBanner(std::string_view adUnit) = 0;
    virtual void CreateBanner(std::string_view adUnit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnit, Color color) = 0;
    virtual void ShowBanner(std::string_view adUnit) = 0;
    virtual void HideBanner(std::string_view adUnit) = 0;

    AdNotifications& Notifications() { return notifications_; }

private:
    AdNotifications notifications_;
};

}  // namespace sb
