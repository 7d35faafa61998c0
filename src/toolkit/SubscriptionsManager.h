// The subscription turn: after every `showSubscriptionEvery`-th won or failed level (counted since
// start-up, not kept across launches) it runs a subscription offer through the implementation chosen
// at start-up, and it runs the first offer during the toolkit's start-up. The interval is the world's
// one shared value: CanShowSubscription(world, n) is also the ad manager's test for turns without an
// interstitial. It is 5 until a manager is made, then the configured value; an interval of 0 matches
// no level, a negative one behaves as its absolute value.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/World.h"
#include "toolkit/ISubscription.h"

namespace sb {

class SubscriptionsManager {
public:
    static constexpr std::int32_t kDefaultInterval = 5;

    // Registers on "Win" and "Fail" and sets the world's interval from the settings.
    SubscriptionsManager(World& world, ISubscription& implementation);
    ~SubscriptionsManager();
    SubscriptionsManager(const SubscriptionsManager&) = delete;
    SubscriptionsManager& operator=(const SubscriptionsManager&) = delete;

    // True when `level` is a multiple of the world's interval.
    static bool CanShowSubscription(World& world, std::int32_t level);
    // The world's interval (kDefaultInterval before any manager).
    static std::int32_t Interval(World& world);

    void FirstSubscription(std::function<void()> onSubscriptionClosed);
    void ShowSubscription();

    ISubscription& subscriptionImpl() const { return _subscriptionImpl; }
    std::int32_t interval() const { return Interval(world_); }
    std::int32_t curLevel() const { return _curLevel; }

private:
    void AutoSubscription(const std::string& eventName, const std::any& level);

    World& world_;
    ISubscription& _subscriptionImpl;
    std::int32_t _curLevel = 0;
};

// Whether `level` is a multiple of `interval` (0 matches nothing, negative as its absolute value).
bool IsTurn(std::int32_t level, std::int32_t interval);

}  // namespace sb
