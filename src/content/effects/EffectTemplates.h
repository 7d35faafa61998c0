// The shipped particle effects, one template per effect kind, each building its object hierarchy with
// particle systems configured for its look. Every root carries the particle system the effect service
// pools, set not to play by itself (the service plays it). The settings asset names them by the
// references below.
#pragma once
#include <string_view>

#include "platform/core/Template.h"
#include "services/FxSettings.h"

namespace sb {

inline constexpr std::string_view kPerfectPointEffectRef = "Templates/Fx/PerfectPoint";
inline constexpr std::string_view kCoinEffectRef = "Templates/Fx/Coin";
inline constexpr std::string_view kFinishEffectRef = "Templates/Fx/Finish";
inline constexpr std::string_view kStarEffectRef = "Templates/Fx/Star";

// A flat ring of light spreading out from a perfect landing.
TemplatePtr MakePerfectPointEffect();
// A quick golden sparkle where a coin was picked up.
TemplatePtr MakeCoinEffect();
// Confetti in four colours thrown up and falling back over the finish platform.
TemplatePtr MakeFinishEffect();
// A bright flash with sparkles flying out, where a score ball was collected.
TemplatePtr MakeStarEffect();

}  // namespace sb
