// MINIMAL STAND-IN for the toolkit's advertising facade, until the ad manager with its interstitial
// limiter and rewarded adverts is built: it only accepts interstitial requests and logs them
// ("[TarnToolKit] interstitial requested: <placement>"), showing nothing. Its public names are those
// of the full facade, so callers need no change when it arrives.
#pragma once
#include <string_view>

namespace sb {

class AdManager {
public:
    // Asks for an interstitial advert at `placement`; the caller does not wait for it.
    void ShowInterstitialAd(std::string_view placement);
};

}  // namespace sb
