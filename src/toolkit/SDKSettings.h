// The toolkit settings asset (a built-in resource at ResourcePath): the encrypted key store, by
// reference to its text asset, and the settings records of advertising, consent, subscriptions and
// rate-us. Every record and field may be left out of the file and then keeps its default.
//
// The static operations reach the world's loaded asset (SDKSettingsService): Instance loads it on first
// use and caches it; SetInstance with none releases it (the toolkit does at the end of its start-up),
// so the next Instance loads it again; any other value written is ignored. Decrypt and GetKey decrypt
// and parse the key store afresh on every call. Key values are secrets: never log or show them.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRef.h"
#include "platform/assets/AssetSource.h"
#include "platform/assets/LoadResult.h"
#include "toolkit/AdsSettings.h"
#include "toolkit/AnalyticsSettings.h"
#include "toolkit/RateUsSettings.h"
#include "toolkit/SubscriptionSettings.h"
#include "toolkit/UserConcentSettings.h"

namespace sb {

class World;

class SDKSettings {
public:
    static constexpr std::string_view ResourcePath = "TarnGames/SdkKeySettings";

    // The world's cached settings (loaded when none; the defaults when the asset cannot be loaded).
    static std::shared_ptr<const SDKSettings> Instance(World& world);
    // None releases the cached asset; any other value leaves the cache unchanged.
    static void SetInstance(World& world, std::shared_ptr<const SDKSettings> value);
    // The key store as key name -> key (empty when it cannot be used).
    static std::map<std::string, std::string> Decrypt(World& world);
    // The key stored under `keyName`, or empty text ("No such key name as = <name>" is reported).
    static std::string GetKey(World& world, std::string_view keyName);

    // The text asset holding the Base64 of the encrypted key store; none when the build has no keys.
    const AssetRef& textKeys() const { return _textKeys; }
    const AdsSettings& adsSettings() const { return _adsSettings; }
    const UserConcentSettings& userConcentSettings() const { return _userConcentSettings; }
    const SubscriptionSettings& subscriptionSettings() const { return _subscriptionSettings; }
    const RateUsSettings& rateUsSettings() const { return _rateUsSettings; }

    static LoadResult<SDKSettings> FromJson(const nlohmann::json& json, const AssetSource& source);
    nlohmann::json ToJson() const;

    bool operator==(const SDKSettings&) const = default;

private:
    AssetRef _textKeys;
    AdsSettings _adsSettings;
    UserConcentSettings _userConcentSettings;
    SubscriptionSettings _subscriptionSettings;
    RateUsSettings _rateUsSettings;
};

}  // namespace sb
