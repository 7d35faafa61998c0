// PLACEHOLDER until the adapters land: adverts switched off. Adds its four events; a rewarded request
// calls `rwClosed` and then `rwCompleted` at once.
#pragma once
#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/IBannerAd.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRewardedAd.h"

namespace sb {

class DummyAdsImplementation final : public IInterstial, public IRewardedAd, public IBannerAd {
public:
    explicit DummyAdsImplementation(World& world);
    void ShowInterstitial(std::string_view placementID) override;
    void ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                      std::function<void()> rwClosed) override;
    void ShowBanner() override {}
    void HideBanner() override {}

private:
    TwoArgAction interShown_, interHiden_, rewardedShown_, rewardedHiden_;
};

}  // namespace sb
