/*
 * Converts the toolkit settings between JSON and the SDKSettings records. FromJson checks the root
 * object, hands each section to its own reader function, and asks the shared reader about failures
 * after the last section. ToJson writes the same key names back, so the names here have to stay
 * equal on both sides. A new field needs its name in the section's ExpectObject list, a read line
 * and an entry in ToJson.
 */
#include "toolkit/SDKSettings.h"

#include "platform/assets/JsonReader.h"
#include "platform/assets/JsonWriter.h"

namespace sb {
namespace {

// Lower bound passed with every integer read here; zero is inside the range, which matters because
// a subscription interval of 0 means no offers.
constexpr IntRange kNotNegative{.min = 0};

AdsSettings ReadAds(const JsonNode& n) {
    // The record starts with its defaults and each read passes the current value back as its
    // fallback, so the default numbers live in AdsSettings alone and are not repeated here.
    AdsSettings d;
    if (!n.Exists()) return d;
    // A section that does not pass this check is not read field by field. The plain defaults go
    // back, and FromJson learns of the problem from the reader, not from this return value.
    if (!n.ExpectObject({"automaticInterOnComleteLevel", "isEnabled", "useMinLevels", "minLevelToShowAd",
                         "minPlaytimeToShowAd", "interstitialCD_aInter", "interstitialCD_aRewarded",
                         "AgeRestrictedUser", "DoNotSell", "MediatorDebbuging"}))
        return d;
    d.automaticInterOnComleteLevel = n["automaticInterOnComleteLevel"].BoolOr(d.automaticInterOnComleteLevel);
    d.isEnabled = n["isEnabled"].BoolOr(d.isEnabled);
    d.useMinLevels = n["useMinLevels"].BoolOr(d.useMinLevels);
    d.minLevelToShowAd = n["minLevelToShowAd"].IntOr(d.minLevelToShowAd, kNotNegative);
    d.minPlaytimeToShowAd = n["minPlaytimeToShowAd"].IntOr(d.minPlaytimeToShowAd, kNotNegative);
    d.interstitialCD_aInter = n["interstitialCD_aInter"].IntOr(d.interstitialCD_aInter, kNotNegative);
    d.interstitialCD_aRewarded =
        n["interstitialCD_aRewarded"].IntOr(d.interstitialCD_aRewarded, kNotNegative);
    d.AgeRestrictedUser = n["AgeRestrictedUser"].BoolOr(d.AgeRestrictedUser);
    d.DoNotSell = n["DoNotSell"].BoolOr(d.DoNotSell);
    d.MediatorDebbuging = n["MediatorDebbuging"].BoolOr(d.MediatorDebbuging);
    return d;
}

UserConcentSettings ReadConsent(const JsonNode& n) {
    if (!n.Exists() || !n.ExpectObject({"_userConsentUIPrefab", "_privacyPolicyLink"})) return {};
    // This record takes its values through the constructor, so both are read in one expression: a
    // reference that may be none, and a link that falls back to empty text.
    return UserConcentSettings(n["_userConsentUIPrefab"].RefOrNone(), n["_privacyPolicyLink"].StringOr(""));
}

// A section holding just isEnabled = false gives false and 5, since the interval keeps the
// record's default.
SubscriptionSettings ReadSubscription(const JsonNode& n) {
    SubscriptionSettings d;
    if (!n.Exists() || !n.ExpectObject({"isEnabled", "showSubscriptionEvery"})) return d;
    d.isEnabled = n["isEnabled"].BoolOr(d.isEnabled);
    d.showSubscriptionEvery = n["showSubscriptionEvery"].IntOr(d.showSubscriptionEvery, kNotNegative);
    return d;
}

RateUsSettings ReadRateUs(const JsonNode& n) {
    RateUsSettings d;
    if (!n.Exists() || !n.ExpectObject({"IsRateUsEnabled", "shouldShowRateUsEveryNLevels"})) return d;
    d.IsRateUsEnabled = n["IsRateUsEnabled"].BoolOr(d.IsRateUsEnabled);
    d.shouldShowRateUsEveryNLevels =
        n["shouldShowRateUsEveryNLevels"].IntOr(d.shouldShowRateUsEveryNLevels, kNotNegative);
    return d;
}

}  // namespace

// Gives either complete settings or the reader's error. The file name from `source` goes to the
// reader at the start, before any node is made.
LoadResult<SDKSettings> SDKSettings::FromJson(const nlohmann::json& json, const AssetSource& source) {
    JsonReader reader(source.file);
    JsonNode root = reader.Root(json);
    SDKSettings s;
    // When the root fails this check no section is touched, and the failure test below decides
    // what the caller receives.
    if (root.ExpectObject({"_textKeys", "_adsSettings", "_userConcentSettings", "_subscriptionSettings",
                           "_rateUsSettings"})) {
        s._textKeys = root["_textKeys"].RefOrNone();
        s._adsSettings = ReadAds(root["_adsSettings"]);
        s._userConcentSettings = ReadConsent(root["_userConcentSettings"]);
        s._subscriptionSettings = ReadSubscription(root["_subscriptionSettings"]);
        s._rateUsSettings = ReadRateUs(root["_rateUsSettings"]);
    }
    // This has to come after the last section: the section functions return plain records and
    // cannot signal an error themselves, so an earlier test would miss problems in the sections
    // that follow.
    if (reader.Failed()) return reader.Error();
    return s;
}

// Writes every field, including those still at their defaults, so the result does not depend on
// which ones the loaded file had left out. The nested braces become JSON objects because each
// inner pair starts with a string; an entry without a string key would turn its whole group into
// an array.
nlohmann::json SDKSettings::ToJson() const {
    const AdsSettings& a = _adsSettings;
    return {{"_textKeys", RefToJson(_textKeys)},
            {"_adsSettings",
             {{"automaticInterOnComleteLevel", a.automaticInterOnComleteLevel},
              {"isEnabled", a.isEnabled},
              {"useMinLevels", a.useMinLevels},
              {"minLevelToShowAd", a.minLevelToShowAd},
              {"minPlaytimeToShowAd", a.minPlaytimeToShowAd},
              {"interstitialCD_aInter", a.interstitialCD_aInter},
              {"interstitialCD_aRewarded", a.interstitialCD_aRewarded},
              {"AgeRestrictedUser", a.AgeRestrictedUser},
              {"DoNotSell", a.DoNotSell},
              {"MediatorDebbuging", a.MediatorDebbuging}}},
            {"_userConcentSettings",
             {{"_userConsentUIPrefab", RefToJson(_userConcentSettings.userConsentUIPrefab())},
              {"_privacyPolicyLink", _userConcentSettings.privacyPolicyLink()}}},
            {"_subscriptionSettings",
             {{"isEnabled", _subscriptionSettings.isEnabled},
              {"showSubscriptionEvery", _subscriptionSettings.showSubscriptionEvery}}},
            {"_rateUsSettings",
             {{"IsRateUsEnabled", _rateUsSettings.IsRateUsEnabled},
              {"shouldShowRateUsEveryNLevels", _rateUsSettings.shouldShowRateUsEveryNLevels}}}};
}

}  // namespace sb
