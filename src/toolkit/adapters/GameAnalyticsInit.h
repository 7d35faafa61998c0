// Start-up of the analytics service (an ISDKInit, run by the toolkit's start-up): reads "GA_GameKey"
// and "GA_SecretKey" from the key store (an empty one stops here with an error and the service is not
// started), lets the service open and close usage periods itself and report the build number, puts
// both keys in the Android entry of its platform list, starts it (on an iPhone after the tracking
// authorisation answer too) and connects it to the advertising service's impressions. Neither key is
// ever logged.
#pragma once
#include "platform/core/World.h"
#include "platform/sdk/IAnalyticsService.h"
#include "toolkit/ISDKInit.h"

namespace sb {

class GameAnalyticsInit final : public ISDKInit {
public:
    static constexpr std::string_view kAndroid = "Android";

    explicit GameAnalyticsInit(World& world) : world_(world) {}

    void Initilize() override;
    // The tracking-authorisation listener: every outcome starts the service.
    void OnTrackingAuthorization(TrackingAuthorization outcome);

    // Whether the program runs on an iPhone (never, in this build).
    static bool RunsOnIPhone() { return false; }

private:
    void InitializeService();
    World& world_;
};

}  // namespace sb
