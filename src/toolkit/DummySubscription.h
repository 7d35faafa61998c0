// PLACEHOLDER until the adapters land: the subscription offer window. Adds "SubscriptionShow" and
// "SubscriptionClosed"; an offer opens and closes at once.
#pragma once
#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/ISubscription.h"

namespace sb {

class DummySubscription final : public ISubscription {
public:
    explicit DummySubscription(World& world);
    void ShowSubscription(std::function<void()> windowClosed) override;
    void FirstSubscription(std::function<void()> onSubscriptionClosed) override;

private:
    TwoArgAction shown_, closed_;
};

}  // namespace sb
