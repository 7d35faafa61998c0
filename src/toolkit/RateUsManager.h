// The rate-us turn: after every `shouldShowRateUsEveryNLevels`-th won or failed level (counted since
// start-up) it asks the implementation chosen at start-up for the rating prompt, unless that level is
// a subscription turn. With the defaults (rate-us every 6, subscription every 5) the prompt follows
// levels 6, 12, 18, 24, 36... and not 30. An interval of 0 never matches.
#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "platform/core/World.h"
#include "toolkit/IRateUs.h"

namespace sb {

class RateUsManager {
public:
    // Reads the interval from the settings and registers on "Win" and "Fail".
    RateUsManager(World& world, IRateUs& implementation);
    ~RateUsManager();
    RateUsManager(const RateUsManager&) = delete;
    RateUsManager& operator=(const RateUsManager&) = delete;

    // The "Win" and "Fail" listener (its arguments are not used).
    void ShowRateUs(const std::string& name, const std::any& parametrs);

    std::int32_t playedLvls() const { return _playedLvls; }
    std::int32_t shouldShowEveryN() const { return _shouldShowEveryN; }

private:
    World& world_;
    IRateUs& _rateUsImplementation;
    std::int32_t _playedLvls = 0;
    std::int32_t _shouldShowEveryN = 5;
};

}  // namespace sb
