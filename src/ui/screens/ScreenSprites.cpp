/*
 * Hands out one sprite service per world, installing an empty one on the first request so callers
 * always get a usable reference.
 */
#include "ui/screens/ScreenSprites.h"

namespace sb {

ScreenSprites& ScreenSprites::Of(World& world) {
    if (auto* s = world.Service<ScreenSprites>()) return *s;
    return world.InstallService(std::make_unique<ScreenSprites>());
}

SpritePtr ScreenSprites::Get(const AssetRef& ref) const {
    if (!resolver_ || ref.Empty()) return nullptr;
    return resolver_(ref);
}

}  // namespace sb
