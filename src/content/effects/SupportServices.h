// Puts the effect and sound services into a scene: one object carrying the FXManager, the
// SoundManager and the audio source it plays through, configured from the shipped settings assets
// (the effect templates resolved through the template table, the clips loaded through the assets).
// A settings file that does not load is reported and leaves its service without sounds or effects;
// the scene still gets both services, so callers find them.
#pragma once
#include <string_view>

#include "content/effects/EffectTemplateTable.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"

namespace sb {

inline constexpr std::string_view kFxSettingsAsset = "Settings/FxSettings.json";
inline constexpr std::string_view kSoundSettingsAsset = "Settings/SoundSettings.json";

GameObject& AddSupportServices(World& world, AssetDatabase& assets, const EffectTemplateTable& effects,
                               Transform* parent = nullptr);

}  // namespace sb
