// Subscription offer settings inside the toolkit settings asset (defaults as for a new record).
#pragma once
#include <cstdint>

namespace sb {

struct SubscriptionSettings {
    bool isEnabled = true;
    int32_t showSubscriptionEvery = 5;  // levels between offers; 0: never

    bool operator==(const SubscriptionSettings&) const = default;
};

}  // namespace sb
