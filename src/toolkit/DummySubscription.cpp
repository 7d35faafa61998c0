/*
 * Plays a whole subscription offer within one call, using the two connections that AddEvent
 * returned to raise its events. A connection is empty when another object had already added that
 * name; raising it then does nothing, and the destructor leaves that event to its owner.
 */
#include "toolkit/DummySubscription.h"

#include <any>
#include <string>

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {

DummySubscription::DummySubscription(World& world) : world_(world) {
    EventsObserver& o = EventsObserver::Instance(world_);
    _onSubscriptionShow = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow));
    _onSubscriptionClosed = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed));
}

DummySubscription::~DummySubscription() {
    // Looks the bus up without EventsObserver::Instance, which would install a new one if the bus
    // were already gone at teardown.
    auto* o = world_.Service<EventsObserver>();
    if (!o) return;
    if (_onSubscriptionClosed) o->RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed));
    if (_onSubscriptionShow) o->RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow));
    _onSubscriptionClosed = {};
    _onSubscriptionShow = {};
}

void DummySubscription::FirstSubscription(std::function<void()> onSubscriptionClosed) {
    ShowSubscription(std::move(onSubscriptionClosed));
}

void DummySubscription::ShowSubscription(std::function<void()> windowClosed) {
    _onSubscriptionShow("SubscriptionShow", std::any(std::string("1")));
    TarnGamesLoger::DebugLog("[DummySubscription]Subscription shown");
    // The caller's callback runs before listeners hear that the offer closed.
    if (windowClosed) windowClosed();
    _onSubscriptionClosed("SubscriptionClosed", std::any(std::string("1")));
}

}  // namespace sb
