// PLACEHOLDER until the adapters land: the subscription turn. Listens on "Win" and "Fail", reads the
// interval from the settings, runs the first offer. CanShowSubscription(world, level) is true when
// `level` is a multiple of the world's interval (5 until the manager exists; 0 matches no level).
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/World.h"
#include "toolkit/ISubscription.h"

namespace sb {

class EventsObserver;

class SubscriptionsManager {
public:
    static constexpr std::int32_t kDefaultInterval = 5;

    SubscriptionsManager(World& world, ISubscription& subscription);
    ~SubscriptionsManager();
    SubscriptionsManager(const SubscriptionsManager&) = delete;
    SubscriptionsManager& operator=(const SubscriptionsManager&) = delete;

    void FirstSubscription(std::function<void()> onSubscriptionClosed);
    std::int32_t interval() const { return interval_; }
    static bool CanShowSubscription(World& world, std::int32_t level);

private:
    void OnLevelEnd(const std::string&, const std::any&) {}
    EventsObserver& observer_;
    ISubscription& subscription_;
    std::int32_t interval_ = kDefaultInterval;
};

}  // namespace sb
