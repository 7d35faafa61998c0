/*
 * Copies the two keys into the service's settings before starting it, and subscribes to advert
 * impressions last. Each missing piece, a key or the service, ends the start-up with an error in
 * the log, while a missing advert service just leaves out the subscription.
 */
#include "toolkit/adapters/GameAnalyticsInit.h"

#include "platform/sdk/IAdService.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

void GameAnalyticsInit::Initilize() {
    const std::string gameKey = SDKSettings::GetKey(world_, "GA_GameKey");
    const std::string secretKey = SDKSettings::GetKey(world_, "GA_SecretKey");
    if (gameKey.empty() || secretKey.empty()) {
        TarnGamesLoger::DebugError(
            "[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data.");
        return;
    }
    IAnalyticsService* service = world_.Service<IAnalyticsService>();
    if (!service) {
        TarnGamesLoger::DebugError("[SDK] No analytics service: analytics is not started");
        return;
    }
    AnalyticsServiceSettings& settings = service->Settings();
    settings.manualSessionHandling = false;
    settings.useBuildNumber = true;
    // Adding a missing entry first guarantees that the index below is not negative; -1 cast to
    // size_t would be a huge index. The reference is taken after push_back, which may move the
    // elements.
    if (settings.PlatformIndex(kAndroid) < 0) settings.platforms.push_back({std::string(kAndroid), "", ""});
    AnalyticsPlatformKeys& android =
        settings.platforms[static_cast<size_t>(settings.PlatformIndex(kAndroid))];
    android.gameKey = gameKey;
    android.secretKey = secretKey;
    if (RunsOnIPhone())
        service->RequestTrackingAuthorization(
            [this](TrackingAuthorization outcome) { OnTrackingAuthorization(outcome); });
    InitializeService();
    TarnGamesLoger::DebugLog("[SDK] GameAnalytics initialized");
    if (IAdService* ads = world_.Service<IAdService>()) service->SubscribeToAdImpressions(*ads);
}

void GameAnalyticsInit::OnTrackingAuthorization(TrackingAuthorization) {
    InitializeService();
}

void GameAnalyticsInit::InitializeService() {
    if (IAnalyticsService* service = world_.Service<IAnalyticsService>()) service->Initialize();
}

}  // namespace sb
