/*
 * Starts attribution once both a key and a service are found, and stops with a logged error at the
 * first one lacking.
 */
#include "toolkit/adapters/AppsFlyerInit.h"

#include "platform/sdk/IAttributionService.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

void AppsFlyerInit::Initilize() {
    const std::string key = SDKSettings::GetKey(world_, "AF_SdkKey");
    if (key.empty()) {
        TarnGamesLoger::DebugError("[SDK] Can't connect to AppsFlyer. Key is empty. Check the initial data");
        return;
    }
    IAttributionService* service = world_.Service<IAttributionService>();
    if (!service) {
        TarnGamesLoger::DebugError("[SDK] No attribution service: attribution is not started");
        return;
    }
    // InitSdk precedes StartSdk, so the service has its key when it starts.
    service->InitSdk(key, "");
    service->StartSdk();
    service->SetIsDebug(true);
}

}  // namespace sb
