#include "toolkit/AdManager.h"

#include <string>

#include "platform/core/Log.h"

namespace sb {

void AdManager::ShowInterstitialAd(std::string_view placement) {
    Log::Info("[TarnToolKit] interstitial requested: " + std::string(placement));
}

}  // namespace sb
