/*
 * Finds a world's drawing settings, installing default ones if it has none.
 */
#include "platform/render/RenderSettings.h"

namespace sb {

RenderSettings& RenderSettings::Of(World& world) {
    if (auto* s = world.Service<RenderSettings>()) return *s;
    return world.InstallService(std::make_unique<RenderSettings>());
}

}  // namespace sb
