// Tween shortcuts for materials: a named colour ("_Color1" of a sky, "_Color" of a platform) and the
// main texture offset. Materials are shared data, not scene objects, so each tween names an `owner`
// object that bounds its life (TweenEngine::KillTweensOf(owner) stops it, destroying the owner kills it)
// and keeps the material alive while it runs. Each uses the world's tween engine (installed on first use).
#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenEngine.h"

namespace sb::tweens {

// Tweens the named colour from its value at the start to `end`. A colour the material does not have
// is reported (warning) and added as clear black, so the tween still runs.
Tween& ColorTo(Component& owner, const MaterialPtr& material, std::string_view colorName, Color end,
               float duration);
Tween& ColorTo(GameObject& owner, const MaterialPtr& material, std::string_view colorName, Color end,
               float duration);
// Tweens the main texture offset to `end`.
Tween& TextureOffsetTo(Component& owner, const MaterialPtr& material, Vector2 end, float duration);
Tween& TextureOffsetTo(GameObject& owner, const MaterialPtr& material, Vector2 end, float duration);

}  // namespace sb::tweens
