// The toolkit settings asset (a built-in resource at ResourcePath): the encrypted key store, by
// reference to its text asset, and the settings records of advertising, consent, subscriptions and
// rate-us. Every record and field may be left out of the file and then keeps its default. This is the
// asset's data; decrypting the key store and the cached instance work on top of it.
#pragma once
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

class SDKSettings {
public:
    static constexpr std::string_view ResourcePath = "TarnGames/SdkKeySettings";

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
