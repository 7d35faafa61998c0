// Shows subscription offers: one at a level turn (`windowClosed` when it has closed) and the first one
// at start-up (`onSubscriptionClosed`). Callbacks may be empty.
#pragma once
#include <functional>

namespace sb {

class ISubscription {
public:
    virtual ~ISubscription() = default;
    virtual void ShowSubscription(std::function<void()> windowClosed) = 0;
    virtual void FirstSubscription(std::function<void()> onSubscriptionClosed) = 0;
};

}  // namespace sb
