/*
 * Answers whether an interstitial may show now by combining a first-advert gate with a cool-down.
 * Construction copies the settings before it applies the remote values, because the remote values
 * override the copies. From then on the listeners only record state (which kind of advert closed
 * last, when, and the latest level), and CanShowInter compares that state with the rules when
 * asked. Total play time is carried between runs in the preferences.
 */
#include "toolkit/AdsLimiter.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/prefs/PreferencesService.h"
#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/RemoteConfigsHandler.h"
#include "toolkit/SDKSettings.h"

namespace sb {
namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whole seconds from `from` to `to`, the fraction dropped (toward zero), within 64 bits.
std::int64_t WholeSeconds(double from, double to) {
    double d = std::trunc(to - from);
    // NaN is the one value unequal to itself and counts as 0. The limit of 9.0e18 lies below 2^63
    // (about 9.22e18), so the casts stay defined and adding a 32-bit total to the result cannot
    // overflow.
    if (!(d == d)) return 0;
    constexpr double kLimit = 9.0e18;
    if (d > kLimit) return static_cast<std::int64_t>(kLimit);
    if (d < -kLimit) return static_cast<std::int64_t>(-kLimit);
    return static_cast<std::int64_t>(d);
}

// any_cast matches the exact stored type, so each accepted form has its own test. A null C string,
// or a type not listed such as double, gives empty text, which ParseInt turns into no value.
std::string PayloadText(const std::any& payload) {
    if (const auto* s = std::any_cast<std::string>(&payload)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&payload)) return std::string(*v);
    if (const auto* c = std::any_cast<const char*>(&payload)) return *c ? *c : "";
    if (const auto* i = std::any_cast<int>(&payload)) return std::to_string(*i);
    return {};
}

std::string LevelStartName() {
    return AdEventsNameCreator::GetName(GameLoopEnum::Start);
}
std::string InterHidenName() {
    return AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden);
}
std::string RewardedHidenName() {
    return AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Hiden);
}

}  // namespace

std::optional<std::int32_t> AdsLimiter::ParseInt(std::string_view text) {
    while (!text.empty() && Space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this digit test "--5" would pass once its
    // first sign is stripped.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t magnitude = 0;
    // The 64-bit magnitude lets "-2147483648" through, as 2147483648 fits 32 bits only once
    // negated. Trailing text, as in "12a", leaves `end` short of the end and is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

AdsLimiter::AdsLimiter(World& world, RemoteConfigsHandler& handler, std::shared_ptr<const ILocalTime> clock)
    : world_(world),
      observer_(EventsObserver::Instance(world)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemLocalTime>()) {
    InitValues();
    InitEvents();
    Init(handler);
}

// Bind captures a plain pointer to this object, so the listeners must go before it does. A new
// Bind of the same receiver and method equals the registered one, which is how RemoveAction finds
// it.
AdsLimiter::~AdsLimiter() {
    observer_.RemoveAction(InterHidenName(), TwoArgAction::Bind(*this, &AdsLimiter::OnInterHiden));
    observer_.RemoveAction(RewardedHidenName(), TwoArgAction::Bind(*this, &AdsLimiter::OnRewardedHiden));
    observer_.RemoveAction(LevelStartName(), TwoArgAction::Bind(*this, &AdsLimiter::OnLevelStarted));
    if (_handler) _handler->UnregisterUpdate(updateToken_);
}

void AdsLimiter::InitValues() {
    // The clock starts as if an interstitial had closed one initial cool-down before start-up.
    const double now = Now();
    _lastAdTime = now - _interstitialCD_aInter;
    _startUpTime = now;
    const AdsSettings& ads = SDKSettings::Instance(world_)->adsSettings();
    _useMinLevels = ads.useMinLevels;
    _minLevelToShowAd = ads.minLevelToShowAd;
    _minPlaytimeToShowAd = ads.minPlaytimeToShowAd;
    _interstitialCD_aInter = ads.interstitialCD_aInter;
    _interstitialCD_aRewarded = ads.interstitialCD_aRewarded;
}

void AdsLimiter::InitEvents() {
    observer_.RegisterAction(InterHidenName(), TwoArgAction::Bind(*this, &AdsLimiter::OnInterHiden));
    observer_.RegisterAction(RewardedHidenName(), TwoArgAction::Bind(*this, &AdsLimiter::OnRewardedHiden));
    observer_.RegisterAction(LevelStartName(), TwoArgAction::Bind(*this, &AdsLimiter::OnLevelStarted));
}

void AdsLimiter::Init(RemoteConfigsHandler& handler) {
    // Init may be called again with another handler. The old registration is withdrawn first,
    // since its callback holds a pointer to this object.
    if (_handler) _handler->UnregisterUpdate(updateToken_);
    _handler = &handler;
    updateToken_ = handler.RegisterUpdate([this] { UpdateConfigs(); });
    UpdateConfigs();
}

void AdsLimiter::ReadRemote(std::string_view key, std::int32_t& field) {
    // The current value is passed as the fallback, and text that is not a 32-bit integer leaves
    // the field as it was.
    if (auto value = ParseInt(_handler->GetValue(key, std::to_string(field)))) field = *value;
}

void AdsLimiter::UpdateConfigs() {
    if (!_handler) return;
    ReadRemote(kRemoteKeys[0], _interstitialCD_aInter);
    ReadRemote(kRemoteKeys[1], _interstitialCD_aRewarded);
    ReadRemote(kRemoteKeys[2], _minLevelToShowAd);
    ReadRemote(kRemoteKeys[3], _minPlaytimeToShowAd);
    // Only 1 selects the level gate; another integer, such as 2, selects play time, and unreadable
    // text keeps the current choice.
    if (auto value = ParseInt(_handler->GetValue(kRemoteKeys[4], _useMinLevels ? "1" : "0")))
        _useMinLevels = *value == 1;
}

bool AdsLimiter::CanShowInter() {
    // The gate is asked first, and in play-time mode it also updates the stored total, even when
    // the cool-down then refuses.
    return IsFirstInterAvaliable() && IsInterOffCD();
}

bool AdsLimiter::IsFirstInterAvaliable() {
    if (_useMinLevels) return _curLevel >= _minLevelToShowAd;
    return PlayedTime() >= _minPlaytimeToShowAd;
}

std::int32_t AdsLimiter::PlayedTime() {
    auto* prefs = world_.Service<PreferencesService>();
    std::int64_t stored = prefs ? prefs->Store().GetInt(kPlayedTimeKey, 0) : 0;
    if (stored < 0) {
        // Play time cannot be negative; counting on from it would hold adverts back for years. The
        // total written below replaces it, so this is said once.
        Log::Warning("AdsLimiter: the stored " + std::string(kPlayedTimeKey) + " " + std::to_string(stored) +
                     " is negative; play time counts from 0");
        stored = 0;
    }
    const double now = Now();
    // With 100 stored and 25.7 seconds since the last mark, the total is 125. Moving the mark to
    // now keeps the same seconds from being added twice.
    std::int64_t total = stored + WholeSeconds(_startUpTime, now);
    _startUpTime = now;
    // Stored integers are 32-bit: the total saturates rather than wrapping.
    if (total > std::numeric_limits<std::int32_t>::max()) total = std::numeric_limits<std::int32_t>::max();
    if (total < std::numeric_limits<std::int32_t>::min()) total = std::numeric_limits<std::int32_t>::min();
    if (prefs) prefs->Store().SetInt(kPlayedTimeKey, static_cast<std::int32_t>(total));
    return static_cast<std::int32_t>(total);
}

bool AdsLimiter::IsInterOffCD() {
    const std::int64_t elapsed = WholeSeconds(_lastAdTime, Now());
    const std::int32_t coolDown = _lastAdIsInter ? _interstitialCD_aInter : _interstitialCD_aRewarded;
    // With a cool-down of 30, 30.9 seconds count as 30 and still refuse; 31 seconds pass.
    return elapsed > coolDown;
}

void AdsLimiter::OnInterHiden(const std::string&, const std::any&) {
    _lastAdIsInter = true;
    _lastAdTime = Now();
}

void AdsLimiter::OnRewardedHiden(const std::string&, const std::any&) {
    _lastAdIsInter = false;
    _lastAdTime = Now();
}

void AdsLimiter::OnLevelStarted(const std::string&, const std::any& parametrs) {
    if (auto level = ParseInt(PayloadText(parametrs))) _curLevel = *level;
}

}  // namespace sb
