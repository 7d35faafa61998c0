// The pictures screens show by reference (a skin's icon and silhouette, a track's cover): the scene
// gives a resolver that turns a reference into a sprite (the content layer draws them); without one,
// or for a reference it does not know, a screen shows no picture. A world service.
#pragma once
#include <functional>

#include "platform/assets/AssetRef.h"
#include "platform/core/World.h"
#include "platform/ui/Sprite.h"

namespace sb {

class ScreenSprites final : public EngineService {
public:
    using Resolver = std::function<SpritePtr(const AssetRef&)>;
    static ScreenSprites& Of(World& world);

    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    // The sprite `ref` names, or nullptr.
    SpritePtr Get(const AssetRef& ref) const;

private:
    Resolver resolver_;
};

}  // namespace sb
