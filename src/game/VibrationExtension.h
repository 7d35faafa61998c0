// The game's one haptic call: a short vibration through the device's haptics service (IHaptics), only
// while the player's vibration switch ("VIBRO", read as StoredSwitch.h says, the same reading as
// GameManager::Vibration) is on. The settings panel, the coin pick-up, the ball's platform contact and
// the sound service's UI sound all vibrate through here. A world without haptics does not vibrate; in
// one without a preferences store the switch counts as on.
#pragma once

namespace sb {

class World;

struct VibrationExtension {
    // Vibrates once when the switch is on and the world has haptics; otherwise nothing.
    static void Vibrate(World& world);
    // The switch as the game reads it (on when the world has no preferences store).
    static bool IsOn(World& world);
};

}  // namespace sb
