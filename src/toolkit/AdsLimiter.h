// Decides when an interstitial may show: not before the player has reached a level (or played a total
// time, the "playedTime" preference), and not within a cool-down after the previous advert, whose
// length depends on whether it was an interstitial or a rewarded one. Cool-downs count whole seconds
// (the fraction dropped) and must be strictly exceeded. The numbers come from the toolkit settings and
// are then overridden by the remote values "inters_cd", "inters_cd_rv", "inters_level",
// "inters_cd_afterfirstlaunch" and "inters_uselvls", reread whenever the handler announces an update.
// Rewarded adverts are never limited.
//
// Listens on "InterstitialHiden", "RewardedHiden" and "Start" (so those events must exist when it is
// built) and takes exactly those listeners back when destroyed. The handler, the world's event bus and
// its preferences outlive it. Main thread only.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "toolkit/IRemoteConfig.h"
#include "toolkit/LocalTime.h"

namespace sb {

class EventsObserver;
class RemoteConfigsHandler;

class AdsLimiter : public IRemoteConfig {
public:
    static constexpr std::string_view kPlayedTimeKey = "playedTime";
    // The remote keys, in reading order.
    static constexpr std::array<std::string_view, 5> kRemoteKeys = {
        "inters_cd", "inters_cd_rv", "inters_level", "inters_cd_afterfirstlaunch", "inters_uselvls"};

    AdsLimiter(World& world, RemoteConfigsHandler& handler,
               std::shared_ptr<const ILocalTime> clock = std::make_shared<SystemLocalTime>());
    ~AdsLimiter() override;
    AdsLimiter(const AdsLimiter&) = delete;
    AdsLimiter& operator=(const AdsLimiter&) = delete;

    // ---- IRemoteConfig ----
    void UpdateConfigs() override;
    void Init(RemoteConfigsHandler& handler) override;

    virtual void InitValues();
    virtual void InitEvents();
    virtual bool IsFirstInterAvaliable();
    virtual bool IsInterOffCD();
    virtual bool CanShowInter();
    virtual bool CanShowRW() { return true; }

    // ---- event listeners ----
    void OnInterHiden(const std::string& eventName, const std::any& parametrs);
    void OnRewardedHiden(const std::string& eventName, const std::any& parametrs);
    void OnLevelStarted(const std::string& eventName, const std::any& parametrs);

    // ---- the current rules (for the cheat panel and tests) ----
    bool useMinLevels() const { return _useMinLevels; }
    std::int32_t minLevelToShowAd() const { return _minLevelToShowAd; }
    std::int32_t minPlaytimeToShowAd() const { return _minPlaytimeToShowAd; }
    std::int32_t interstitialCD_aInter() const { return _interstitialCD_aInter; }
    std::int32_t interstitialCD_aRewarded() const { return _interstitialCD_aRewarded; }
    std::int32_t curLevel() const { return _curLevel; }

    // A 32-bit decimal integer with an optional sign and surrounding white space, or nothing.
    static std::optional<std::int32_t> ParseInt(std::string_view text);

private:
    // Total play time in seconds; reading it adds the whole seconds since the previous reading.
    std::int32_t PlayedTime();
    double Now() const { return clock_->NowSeconds(); }
    void ReadRemote(std::string_view key, std::int32_t& field);

    World& world_;
    EventsObserver& observer_;
    std::shared_ptr<const ILocalTime> clock_;
    bool _useMinLevels = true;
    std::int32_t _minLevelToShowAd = 2;
    std::int32_t _minPlaytimeToShowAd = 120;
    std::int32_t _interstitialCD_aInter = 30;
    std::int32_t _interstitialCD_aRewarded = 30;
    double _startUpTime = 0;
    std::int32_t _curLevel = 0;
    bool _lastAdIsInter = true;
    double _lastAdTime = 0;
    RemoteConfigsHandler* _handler = nullptr;
    ListenerToken updateToken_ = 0;
};

}  // namespace sb
