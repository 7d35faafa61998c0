/*
 * Gates the device's vibration behind the stored switch, which is read afresh on each call, so a
 * changed setting applies from the next vibration.
 */
#include "game/VibrationExtension.h"

#include "game/StoredSwitch.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/sdk/IHaptics.h"

namespace sb {

bool VibrationExtension::IsOn(World& world) {
    auto* prefs = world.Service<PreferencesService>();
    return !prefs || ReadStoredSwitch(prefs->Store(), kVibrationSwitchKey);
}

void VibrationExtension::Vibrate(World& world) {
    auto* haptics = world.Service<IHaptics>();
    if (!haptics || !IsOn(world)) return;
    haptics->Vibrate();
}

}  // namespace sb
