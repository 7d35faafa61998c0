// Advertising settings inside the toolkit settings asset. A field missing from the file keeps the
// default shown here (the value a new record starts with).
#pragma once
#include <cstdint>

namespace sb {

struct AdsSettings {
    bool automaticInterOnComleteLevel = false;  // interstitial after every won or failed level
    bool isEnabled = true;                      // real advertising adapter, or the dummy one
    bool useMinLevels = true;                   // first interstitial gated by level (true) or play time
    int32_t minLevelToShowAd = 2;
    int32_t minPlaytimeToShowAd = 120;      // seconds
    int32_t interstitialCD_aInter = 30;     // seconds of cool-down after an interstitial
    int32_t interstitialCD_aRewarded = 30;  // seconds of cool-down after a rewarded advert
    bool AgeRestrictedUser = false;
    bool DoNotSell = true;
    bool MediatorDebbuging = false;

    bool operator==(const AdsSettings&) const = default;
};

}  // namespace sb
