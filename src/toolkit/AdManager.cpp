#include "toolkit/AdManager.h"

#include <string>

#include "platform/core/Log.h"

namespace sb {

void AdManager::ShowInterstitialAd(std::string_view placement) {
    Log::Info("[TarnToolKit] interstitial requested: " + std::string(placement));
}

void AdManager::ShowRewardedAd(std::string_view placement, std::function<void()> rwCompleted,
                               std::function<void()> rwClosed) {
    if (!rewardedReady_) return;
    Log::Info("[TarnToolKit] rewarded advert (adverts off): " + std::string(placement));
    if (rwClosed) rwClosed();
    if (rwCompleted) rwCompleted();
}

}  // namespace sb
