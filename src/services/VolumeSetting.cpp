/*
 * Moves a volume percentage between the preferences and the mixer. Reading, storing and applying
 * each clamp to 0..100, so a number out of range from the store or a caller does not reach a bus.
 */
#include "services/VolumeSetting.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"

namespace sb {

// Does not write a corrected value back, so the store keeps the odd one and each later read warns
// again. A stored 130 reads as 100, a stored -5 as 0.
int VolumeSetting::Read(const PreferencesStore& store, std::string_view key) {
    // Read from the map itself: a value of the wrong type is this setting's one line, not the store's.
    const auto it = store.Values().find(key);
    if (it == store.Values().end()) return kDefault;
    const std::string name = "Preferences: \"" + std::string(key) + "\" is ";
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) {
        if (*value >= 0 && *value <= kMax) return *value;
        const int clamped = std::clamp(*value, 0, kMax);
        Log::Warning(name + std::to_string(*value) + " %, outside 0..100; the volume is " +
                     std::to_string(clamped) + " %");
        return clamped;
    }
    // Relies on every value that is not an int32 being a string: std::get throws for any other
    // alternative.
    Log::Warning(name + Log::Quote(std::get<std::string>(it->second)) +
                 ", not a whole percentage; the volume is " + std::to_string(kDefault) + " %");
    return kDefault;
}

int VolumeSetting::Store(PreferencesStore& store, std::string_view key, int percent) {
    const int clamped = std::clamp(percent, 0, kMax);
    store.SetInt(key, clamped);
    return clamped;
}

void VolumeSetting::Apply(AudioMixer& mixer, bool soundOn, int musicPercent, int effectsPercent) {
    auto gain = [soundOn](int percent) {
        // The cast comes before the division, which in integers would turn 45 / 100 into 0 instead
        // of 0.45.
        return soundOn ? float(std::clamp(percent, 0, kMax)) / kMax : 0.0f;
    };
    mixer.SetBusVolume(AudioBus::Music, gain(musicPercent));
    mixer.SetBusVolume(AudioBus::Effects, gain(effectsPercent));
}

}  // namespace sb
