// Remote values from the analytics SDK's remote configuration (the world's RemoteConfigSource): a
// lookup answers the SDK's text for the key, or the default when the SDK holds none; the SDK's update
// notification is passed on to the handler's listeners. Logs the A/B-testing identifiers at start and
// on every update.
#pragma once
#include "platform/core/World.h"
#include "toolkit/RemoteConfigsHandler.h"

namespace sb {

class GameAnalyticsRemoteConfig final : public RemoteConfigsHandler {
public:
    explicit GameAnalyticsRemoteConfig(World& world);
    ~GameAnalyticsRemoteConfig() override;

    ListenerToken RegisterUpdate(UpdateAction action) override;
    std::string GetValue(std::string_view key, std::string_view defaultValue) override;
    // The SDK has new values: tell the listeners, then log the A/B-testing identifiers.
    void UpdateConfig();

protected:
    void LogValues(std::string_view key, std::string_view defaultValue) override;

private:
    void LogTesting();
    World& world_;
    ListenerToken sdkSubscription_ = 0;
};

}  // namespace sb
