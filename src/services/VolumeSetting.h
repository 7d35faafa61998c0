// The player's music and effects volumes: whole percentages 0..100 kept in the preferences as
// "MUSIC_VOLUME" and "SFX_VOLUME" (100 by default), and the gains they give the mixer's music and
// effects buses. The sound switch silences both buses without touching the volumes, so turning sound
// back on brings back what the player set.
#pragma once
#include <string_view>

namespace sb {

class AudioMixer;
class PreferencesStore;

class VolumeSetting {
public:
    static constexpr std::string_view kMusicKey = "MUSIC_VOLUME";
    static constexpr std::string_view kEffectsKey = "SFX_VOLUME";
    static constexpr int kDefault = 100;
    static constexpr int kMax = 100;

    // The stored percentage under `key`: absent reads kDefault; a whole number outside 0..100 reads
    // as the nearer end, anything else (text) as kDefault, each with one log line naming the key.
    static int Read(const PreferencesStore& store, std::string_view key);
    // Stores `percent` clamped to 0..100 (without saving) and returns what was stored.
    static int Store(PreferencesStore& store, std::string_view key, int percent);
    // Sets both buses' gains: percent / 100 while the sound is on, silence while it is off.
    static void Apply(AudioMixer& mixer, bool soundOn, int musicPercent, int effectsPercent);
};

}  // namespace sb
