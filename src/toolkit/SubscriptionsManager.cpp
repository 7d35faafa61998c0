/*
 * Counts finished levels and runs an offer when the count hits the world's interval. The
 * constructor subscribes AutoSubscription to the win and fail events and stores the configured
 * interval in a small world service. The static test reads that service, so other code can ask
 * about a level without holding a manager.
 */
#include "toolkit/SubscriptionsManager.h"

#include <memory>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettings.h"

namespace sb {
namespace {

// The world's shared subscription interval.
struct SubscriptionInterval final : EngineService {
    std::int32_t value = SubscriptionsManager::kDefaultInterval;
};

// One callback that does nothing, shared by every offer run without one.
const std::function<void()>& NoCallback() {
    static const std::function<void()> none = [] {};
    return none;
}

}  // namespace

bool IsTurn(std::int32_t level, std::int32_t interval) {
    // This must come before the division, as a remainder by zero is undefined. With interval 5,
    // level 10 leaves 0 and matches while 7 leaves 2 and does not; level 0 matches any interval
    // but 0.
    if (interval == 0) return false;
    // 64-bit: the remainder of the smallest 32-bit value by -1 does not overflow.
    return static_cast<std::int64_t>(level) % static_cast<std::int64_t>(interval) == 0;
}

std::int32_t SubscriptionsManager::Interval(World& world) {
    if (auto* interval = world.Service<SubscriptionInterval>()) return interval->value;
    return kDefaultInterval;
}

bool SubscriptionsManager::CanShowSubscription(World& world, std::int32_t level) {
    return IsTurn(level, Interval(world));
}

SubscriptionsManager::SubscriptionsManager(World& world, ISubscription& implementation)
    : world_(world), _subscriptionImpl(implementation) {
    EventsObserver& o = EventsObserver::Instance(world_);
    o.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                     TwoArgAction::Bind(*this, &SubscriptionsManager::AutoSubscription));
    o.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                     TwoArgAction::Bind(*this, &SubscriptionsManager::AutoSubscription));
    auto* interval = world_.Service<SubscriptionInterval>();
    // The service belongs to the world, so the configured interval stays in force after this
    // manager is gone, and a later manager overwrites it.
    if (!interval) interval = &world_.InstallService(std::make_unique<SubscriptionInterval>());
    interval->value = SDKSettings::Instance(world_)->subscriptionSettings().showSubscriptionEvery;
}

SubscriptionsManager::~SubscriptionsManager() {
    // Looks the bus up without creating one, so destruction does not install a new bus in a world
    // that has none. Each removal names the same event, object and method as its registration.
    if (auto* o = world_.Service<EventsObserver>()) {
        o->RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                        TwoArgAction::Bind(*this, &SubscriptionsManager::AutoSubscription));
        o->RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                        TwoArgAction::Bind(*this, &SubscriptionsManager::AutoSubscription));
    }
}

void SubscriptionsManager::AutoSubscription(const std::string&, const std::any&) {
    // Counting comes before the test, so with interval 5 the offers follow levels 5, 10 and 15. At
    // the largest value the count stays put, avoiding signed overflow.
    if (_curLevel < INT32_MAX) ++_curLevel;
    if (CanShowSubscription(world_, _curLevel)) ShowSubscription();
}

void SubscriptionsManager::ShowSubscription() {
    _subscriptionImpl.ShowSubscription(NoCallback());
}

void SubscriptionsManager::FirstSubscription(std::function<void()> onSubscriptionClosed) {
    _subscriptionImpl.FirstSubscription(onSubscriptionClosed ? std::move(onSubscriptionClosed)
                                                             : NoCallback());
}

}  // namespace sb
