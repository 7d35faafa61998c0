/*
 * Keeps one replaceable clock per world, installing its holder on the first Of or Use.
 */
#include "game/DeviceClock.h"

namespace sb {

DeviceClock& DeviceClock::Of(World& world) {
    if (DeviceClock* clock = world.Service<DeviceClock>()) return *clock;
    return world.InstallService(std::make_unique<DeviceClock>(std::make_unique<SystemLocalClock>()));
}

ILocalClock& DeviceClock::Use(World& world, std::unique_ptr<ILocalClock> clock) {
    // Taken before the move empties `clock`, which must not be null; the reference lasts until
    // another Use replaces the clock.
    ILocalClock& ref = *clock;
    if (DeviceClock* existing = world.Service<DeviceClock>())
        existing->clock_ = std::move(clock);
    else
        world.InstallService(std::make_unique<DeviceClock>(std::move(clock)));
    return ref;
}

}  // namespace sb
