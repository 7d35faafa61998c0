/*
 * Keeps the stored offset and the world's music clock in agreement, within plus or minus kMax.
 * Store writes both the preference and the clock, while Apply only sets the clock, from an
 * override or from what Read finds. Stored values out of range are rejected to 0, whereas values
 * passed in by callers are clamped to the nearest limit.
 */
#include "services/AudioOffsetSetting.h"

#include <algorithm>
#include <string>
#include <variant>

#include "platform/audio/MusicClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace sb {
namespace {

constexpr int kMax = MusicClock::kMaxOffsetMilliseconds;

std::string Range() {
    return std::to_string(-kMax) + ".." + std::to_string(kMax);
}

}  // namespace

int AudioOffsetSetting::Read(const PreferencesStore& store) {
    // Read from the map itself: a value of the wrong type is this setting's one line, not the store's.
    const auto it = store.Values().find(kKey);
    if (it == store.Values().end()) return 0;
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) {
        if (*value >= -kMax && *value <= kMax) return *value;
        Log::Warning("Preferences: \"" + std::string(kKey) + "\" is " + std::to_string(*value) +
                     " ms, outside " + Range() + "; the audio offset is 0");
        return 0;
    }
    // std::get throws on any other type, so this line depends on the store's values being either
    // an int32 or a string; a further type needs its own branch.
    Log::Warning("Preferences: \"" + std::string(kKey) + "\" is \"" + std::get<std::string>(it->second) +
                 "\", not a whole number of milliseconds; the audio offset is 0");
    return 0;
}

int AudioOffsetSetting::Store(World& world, int milliseconds) {
    const int ms = std::clamp(milliseconds, -kMax, kMax);
    // Without a preferences service the offset still reaches the clock but is not remembered.
    if (auto* prefs = world.Service<PreferencesService>()) prefs->Store().SetInt(kKey, ms);
    MusicClock::Install(world).SetOffsetMilliseconds(ms);
    return ms;
}

int AudioOffsetSetting::Apply(World& world, std::optional<int> override) {
    int ms = 0;
    // An override is never written to the preferences, so it lasts for this run only.
    if (override) {
        ms = std::clamp(*override, -kMax, kMax);
    } else if (auto* prefs = world.Service<PreferencesService>()) {
        ms = Read(prefs->Store());
    }
    // Set even when 0, so an offset left on the clock earlier is replaced.
    MusicClock::Install(world).SetOffsetMilliseconds(ms);
    if (ms != 0) Log::Info("audio: output offset " + std::to_string(ms) + " ms");
    return ms;
}

}  // namespace sb
