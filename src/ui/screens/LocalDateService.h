// Where the screens read the device's local date: the system clock unless a test or a tool sets
// another (a FixedLocalClock moved across days). A world service, installed on first use.
#pragma once
#include <memory>

#include "platform/core/DateTime.h"
#include "platform/core/World.h"

namespace sb {

class LocalDateService final : public EngineService {
public:
    static LocalDateService& Of(World& world);

    DateTime Now() const { return clock_->Now(); }
    void SetClock(std::shared_ptr<const ILocalClock> clock);

private:
    std::shared_ptr<const ILocalClock> clock_ = std::make_shared<SystemLocalClock>();
};

}  // namespace sb
