// The subscription offer of this program (ISubscription): there is no store, so an offer raises
// "SubscriptionShow", logs, calls the caller's callback and raises "SubscriptionClosed" (label the
// event's name, payload the text "1"), all before it returns. It adds both events at construction
// and removes them at teardown.
#pragma once
#include <functional>

#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/ISubscription.h"

namespace sb {

class DummySubscription final : public ISubscription {
public:
    explicit DummySubscription(World& world);
    ~DummySubscription() override;
    DummySubscription(const DummySubscription&) = delete;
    DummySubscription& operator=(const DummySubscription&) = delete;

    void ShowSubscription(std::function<void()> windowClosed) override;
    void FirstSubscription(std::function<void()> onSubscriptionClosed) override;

private:
    World& world_;
    TwoArgAction _onSubscriptionShow;
    TwoArgAction _onSubscriptionClosed;
};

}  // namespace sb
