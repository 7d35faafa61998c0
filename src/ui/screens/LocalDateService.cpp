/*
 * Keeps one replaceable clock per world, creating the service on first request; a null clock is
 * ignored, so Now() keeps a source.
 */
#include "ui/screens/LocalDateService.h"

namespace sb {

LocalDateService& LocalDateService::Of(World& world) {
    if (auto* s = world.Service<LocalDateService>()) return *s;
    return world.InstallService(std::make_unique<LocalDateService>());
}

void LocalDateService::SetClock(std::shared_ptr<const ILocalClock> clock) {
    if (clock) clock_ = std::move(clock);
}

}  // namespace sb
