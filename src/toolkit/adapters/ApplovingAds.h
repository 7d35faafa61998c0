// Interstitial and rewarded adverts through the advertising service (IInterstial, IRewardedAd,
// IAdAvaliability): the object through which the ad manager shows them. It asks for a new advert of a
// kind whenever one closes or fails to display, and turns the service's reward and close of a rewarded
// show into the caller's two callbacks, each called at most once:
//   - reward, then close: rwCompleted, then rwClosed;
//   - close without reward: rwClosed only; a reward reported after the close is lost;
//   - no advert ready: nothing is shown and neither is ever called;
//   - a failed display: neither is called; its callbacks wait (replaced by the next show) and its
//     close handler stays on "RewardedHiden" until the next close.
// Its reload listeners, registered at construction, run before the ad limiter's and the show's close
// handler, so on a close the next advert is requested and the limiter notes the time before rwClosed.
#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/sdk/IAdService.h"
#include "toolkit/EventAction.h"
#include "toolkit/IAdAvaliability.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRewardedAd.h"

namespace sb {

class ApplovingAds final : public IInterstial, public IRewardedAd, public IAdAvaliability {
public:
    explicit ApplovingAds(World& world);
    ~ApplovingAds() override;
    ApplovingAds(const ApplovingAds&) = delete;
    ApplovingAds& operator=(const ApplovingAds&) = delete;

    bool IsRewardedVideoReady() const;
    bool IsInterstitialReady() const;
    bool IsBannerReady() const;

    void ShowInterstitial(std::string_view placementID) override;
    void ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                      std::function<void()> rwClosed) override;
    bool IsAdAvaliable(AdTypes type) override;

private:
    void OnAdReward(const std::string& name, const AdReward& reward, const AdInfo& info);
    void OnAdClose(const std::string& name, const std::any& info);
    void ReloadInterstitial(const std::string&, const std::any&);
    void ReloadRewarded(const std::string&, const std::any&);
    void ReloadInterstitialAfterFailure(const std::string&, const std::any&, const std::any&);
    void ReloadRewardedAfterFailure(const std::string&, const std::any&, const std::any&);
    IAdService* Ads() const { return world_.Service<IAdService>(); }

    World& world_;
    std::function<void()> _rwRewarded;
    std::function<void()> _rwClosed;
    std::string _interstitialKey;
    std::string _rewardedKey;
    IAdService* ads_ = nullptr;                // the service the reward subscriptions are on
    std::vector<ListenerToken> rewardTokens_;  // one per show not yet closed
};

}  // namespace sb
