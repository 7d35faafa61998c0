#include "toolkit/DummySubscription.h"

#include "toolkit/AdEventsNameCreator.h"
#include "toolkit/EventsObserver.h"

namespace sb {

DummySubscription::DummySubscription(World& world) {
    EventsObserver& o = EventsObserver::Instance(world);
    shown_ = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow));
    closed_ = o.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed));
}

void DummySubscription::ShowSubscription(std::function<void()> windowClosed) {
    shown_("SubscriptionShow", std::any(std::string("1")));
    closed_("SubscriptionClosed", std::any(std::string("1")));
    if (windowClosed) windowClosed();
}

void DummySubscription::FirstSubscription(std::function<void()> onSubscriptionClosed) {
    ShowSubscription(std::move(onSubscriptionClosed));
}

}  // namespace sb
