#include "toolkit/adapters/GameAnalyticsInit.h"

#include "toolkit/SDKSettings.h"

namespace sb {

void GameAnalyticsInit::Initilize() {
    (void)SDKSettings::GetKey(world_, "GA_GameKey");
    (void)SDKSettings::GetKey(world_, "GA_SecretKey");
}

}  // namespace sb
