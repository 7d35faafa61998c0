#include "toolkit/adapters/ApplovingAds.h"

#include "toolkit/SDKSettings.h"

namespace sb {

ApplovingAds::ApplovingAds(World& world) {
    (void)SDKSettings::GetKey(world, "MAX_InterKey");
    (void)SDKSettings::GetKey(world, "MAX_RewardedKey");
}

}  // namespace sb
