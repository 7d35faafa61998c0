// MINIMAL STAND-IN for the toolkit's advertising facade, until the ad manager with its interstitial
// limiter and the advert network behind it is built: interstitial requests are only logged
// ("[TarnToolKit] interstitial requested: <placement>"), and rewarded adverts follow the facade's
// contract for the two states a stand-in can be in: adverts switched off (the default: `rwClosed`, then
// `rwCompleted`, at once, before ShowRewardedAd returns) or no advert ready (no callback at all). Its
// public names are those of the full facade, so callers need no change when it arrives.
#pragma once
#include <functional>
#include <string_view>

namespace sb {

class AdManager {
public:
    // Asks for an interstitial advert at `placement`; the caller does not wait for it.
    void ShowInterstitialAd(std::string_view placement);

    // Shows a rewarded advert at `placement`. The reward is granted only in `rwCompleted`; `rwClosed`
    // comes when the advert closes. Either callback may be empty. Nothing is called when no rewarded
    // advert is ready.
    void ShowRewardedAd(std::string_view placement, std::function<void()> rwCompleted,
                        std::function<void()> rwClosed);

    // Stand-in only: whether a rewarded advert is "ready" (false: ShowRewardedAd calls nothing). While
    // true, the stand-in behaves as adverts switched off.
    void SetRewardedReady(bool ready) { rewardedReady_ = ready; }

private:
    bool rewardedReady_ = true;
};

}  // namespace sb
