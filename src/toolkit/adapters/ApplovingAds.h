// PLACEHOLDER until the adapters land: adverts through the advertising SDK. Reads its two ad unit
// identifiers; no advert is ever ready, so nothing shows and no callback comes.
#pragma once
#include "platform/core/World.h"
#include "toolkit/IAdAvaliability.h"
#include "toolkit/IInterstial.h"
#include "toolkit/IRewardedAd.h"

namespace sb {

class ApplovingAds final : public IInterstial, public IRewardedAd, public IAdAvaliability {
public:
    explicit ApplovingAds(World& world);
    void ShowInterstitial(std::string_view) override {}
    void ShowRewarded(std::string_view, std::function<void()>, std::function<void()>) override {}
    bool IsAdAvaliable(AdTypes) override { return false; }
};

}  // namespace sb
