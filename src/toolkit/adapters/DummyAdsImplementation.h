// Adverts switched off: takes the place of the advert adapter (IRewardedAd, IInterstial, IBannerAd).
// It shows nothing and logs; a rewarded request calls rwClosed and then rwCompleted at once, before
// it returns; each show raises the same "...Shown" and "...Hiden" events a real advert would, so the
// ad limiter and everything else behave as if adverts had run. It adds "InterstitialShown",
// "RewardedShown", "InterstitialHiden" and "RewardedHiden" itself and removes them at teardown.
#pragma once
#include <string_view>

#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/IBannerAd.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRewardedAd.h"

namespace sb {

class DummyAdsImplementation final : public IRewardedAd, public IInterstial, public IBannerAd {
public:
    explicit DummyAdsImplementation(World& world);
    ~DummyAdsImplementation() override;
    DummyAdsImplementation(const DummyAdsImplementation&) = delete;
    DummyAdsImplementation& operator=(const DummyAdsImplementation&) = delete;

    void ShowInterstitial(std::string_view placementID) override;
    void ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                      std::function<void()> rwClosed) override;
    void ShowBanner() override;
    void HideBanner() override;

private:
    World& world_;
    TwoArgAction _OnInterShown;
    TwoArgAction _OnInterHiden;
    TwoArgAction _OnRWShown;
    TwoArgAction _OnRWHiden;
};

}  // namespace sb
