#include "toolkit/adapters/AppsFlyerInit.h"

#include "toolkit/SDKSettings.h"

namespace sb {

void AppsFlyerInit::Initilize() {
    (void)SDKSettings::GetKey(world_, "AF_SdkKey");
}

}  // namespace sb
