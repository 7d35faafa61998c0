/*
 * Connects the world's RemoteConfigSource to the listeners of the RemoteConfigsHandler base: a
 * source update runs UpdateConfig, which passes it on. The source is looked up at each use and no
 * value is kept here. Without one, lookups give the default; one that appears after construction
 * answers lookups, but its updates are not subscribed to.
 */
#include "toolkit/GameAnalyticsRemoteConfig.h"

#include "toolkit/RemoteConfigSource.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

GameAnalyticsRemoteConfig::GameAnalyticsRemoteConfig(World& world) : world_(world) {
    if (auto* source = world_.Service<RemoteConfigSource>())
        sdkSubscription_ = source->OnRemoteConfigUpdated.Add([this] { UpdateConfig(); });
    LogTesting();
}

GameAnalyticsRemoteConfig::~GameAnalyticsRemoteConfig() {
    // The subscribed lambda captures this, so it has to be removed before the object goes. A zero
    // token means the constructor found no source.
    if (auto* source = world_.Service<RemoteConfigSource>(); source && sdkSubscription_)
        source->OnRemoteConfigUpdated.Remove(sdkSubscription_);
}

ListenerToken GameAnalyticsRemoteConfig::RegisterUpdate(UpdateAction action) {
    return RemoteConfigsHandler::RegisterUpdate(std::move(action));
}

std::string GameAnalyticsRemoteConfig::GetValue(std::string_view key, std::string_view defaultValue) {
    (void)RemoteConfigsHandler::GetValue(key, defaultValue);  // logs the lookup through LogValues
    if (auto* source = world_.Service<RemoteConfigSource>())
        return source->GetRemoteConfigValue(key, defaultValue);
    return std::string(defaultValue);
}

void GameAnalyticsRemoteConfig::LogValues(std::string_view key, std::string_view defaultValue) {
    TarnGamesLoger::DebugLog("GA_RemoteConfig Handler tried to get name = " + std::string(key) +
                             " with defaul value = " + std::string(defaultValue));
}

void GameAnalyticsRemoteConfig::UpdateConfig() {
    InvokeConfigUpdate();
    LogTesting();
}

void GameAnalyticsRemoteConfig::LogTesting() {
    // With no source both stay empty and the line is still logged.
    std::string id, variant;
    if (auto* source = world_.Service<RemoteConfigSource>()) {
        id = source->ABTestingId();
        variant = source->ABTestingVariantId();
    }
    TarnGamesLoger::DebugLog(" GA ABTesting_Id: " + id + "GA ABTesting_Variant_Id: " + variant);
}

}  // namespace sb
