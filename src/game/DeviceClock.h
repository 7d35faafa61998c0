// Where the game reads the device's local date and time ("today" for the daily reward and its badge):
// a world service holding an ILocalClock, the operating system's clock unless one was put in first
// (tests install a FixedLocalClock and move it across days). Main thread only.
#pragma once
#include <memory>

#include "platform/core/DateTime.h"
#include "platform/core/World.h"

namespace sb {

class DeviceClock final : public EngineService {
public:
    explicit DeviceClock(std::unique_ptr<ILocalClock> clock) : clock_(std::move(clock)) {}

    // The world's clock, installed with the system clock on first use.
    static DeviceClock& Of(World& world);
    // Installs `clock` as the world's clock (replacing the one in use, if any) and returns it.
    static ILocalClock& Use(World& world, std::unique_ptr<ILocalClock> clock);

    DateTime Now() const { return clock_->Now(); }
    // Today's local date in the stored form "dd/MM/yyyy".
    static std::string TodayText(World& world) { return Of(world).Now().Format("dd/MM/yyyy"); }

private:
    std::unique_ptr<ILocalClock> clock_;
};

}  // namespace sb
