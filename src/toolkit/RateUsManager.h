// PLACEHOLDER until the adapters land: the rate-us turn (listens on "Win" and "Fail").
#pragma once
#include <any>
#include <string>

#include "platform/core/World.h"
#include "toolkit/IRateUs.h"

namespace sb {

class EventsObserver;

class RateUsManager {
public:
    RateUsManager(World& world, IRateUs& rateUs);
    ~RateUsManager();
    RateUsManager(const RateUsManager&) = delete;
    RateUsManager& operator=(const RateUsManager&) = delete;

private:
    void OnLevelEnd(const std::string&, const std::any&) {}
    EventsObserver& observer_;
};

}  // namespace sb
