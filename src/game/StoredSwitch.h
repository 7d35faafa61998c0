// The player's on/off switches kept in the preferences store as the text "True" or "False": sound
// ("IS_SOUND") and vibration ("VIBRO"), both on by default. One reading for the whole game, so the
// sound service, the game manager and the settings panel always agree: surrounding white space is
// ignored and the letter case does not matter; a value that is neither word reads as on (a
// hand-edited save never silences or stills the game by accident) and is reported.
#pragma once
#include <optional>
#include <string_view>

namespace sb {

class PreferencesStore;

inline constexpr std::string_view kSoundSwitchKey = "IS_SOUND";
inline constexpr std::string_view kVibrationSwitchKey = "VIBRO";

// "True" / "False" in any letter case with surrounding white space; anything else is no boolean.
std::optional<bool> ParseSwitchText(std::string_view text);
// The switch under `key`: absent is on, unreadable is on (with a warning naming the key and value).
bool ReadStoredSwitch(const PreferencesStore& store, std::string_view key);
// Stores "True" or "False" under `key` (not saved: the game saves at its own moments).
void WriteStoredSwitch(PreferencesStore& store, std::string_view key, bool on);

}  // namespace sb
