// Shows rewarded adverts. The reward is granted only in `rwCompleted`; `rwClosed` comes when the advert
// has closed. Either may be empty. When no advert is ready neither is ever called, so no caller waits.
#pragma once
#include <functional>
#include <string_view>

namespace sb {

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void ShowRewarded(std::string_view placementId, std::function<void()> rwCompleted,
                              std::function<void()> rwClosed) = 0;
};

}  // namespace sb
