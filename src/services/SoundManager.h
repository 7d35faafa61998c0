// The sound service of a scene: plays named one-shot sound effects (SoundEnum) through its one audio
// source, gated by the player's sound switch ("IS_SOUND" in the preferences store, "True" by default).
// Each sound of the settings is filed under its override name, else its clip's name; a later entry of
// the same name replaces an earlier one. A sound cuts off whatever the source was playing, so of two
// sounds in one frame the second is heard. The UI sound also vibrates (VibrationExtension: only while
// the vibration switch is on). Both switches read as game/StoredSwitch.h says.
//
// It also holds the player's music and effects volumes (VolumeSetting: "MUSIC_VOLUME", "SFX_VOLUME")
// and keeps the mixer's two buses at them: read when it wakes, applied at once on every change, and
// both buses silent while the sound switch is off.
//
// One instance per world, the older one winning (a newcomer destroys its own object); Instance(world)
// finds it. Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/StoredSwitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "services/SoundSettings.h"
#include "services/VolumeSetting.h"

namespace sb {

class AudioClip;
class PreferencesStore;

class SoundManager final : public Component {
public:
    static constexpr std::string_view kSoundSwitchKey = sb::kSoundSwitchKey;

    // The registered instance; without one logs "No SoundManager Instance was created in scene" and
    // returns nullptr.
    static SoundManager* Instance(World& world);

    // Scene configuration: the settings and the clips their `clip` references name, one per entry of
    // `soundDatas` in the same order (nullptr where a clip did not load: that entry is left out).
    void SetSettings(std::shared_ptr<const SoundSettings> settings,
                     std::vector<std::shared_ptr<AudioClip>> clips);

    // The sound switch, kept in the preferences store (set without saving; the store is saved at the
    // moments the game chooses). Without a preferences service it lives in memory only.
    bool IsActive() const;
    void SetIsActive(bool active);

    // The volumes in whole percent, 0..100 (a value outside is clamped), kept in the preferences store
    // like the switch and heard at once.
    int MusicVolume() const { return musicVolume_; }
    void SetMusicVolume(int percent);
    int EffectsVolume() const { return effectsVolume_; }
    void SetEffectsVolume(int percent);

    // Plays the sound filed under `sound`'s name with its volume and pitch (nothing when the switch is
    // off; an unknown name logs "SoundData '<name>' Not Found!").
    void PlaySound(SoundEnum sound);
    // The same with a pitch drawn uniformly from [minPitch, maxPitch], and never a vibration.
    void PlaySoundRandomPitch(SoundEnum sound, float minPitch, float maxPitch);

    // The source every sound plays through (valid this frame).
    AudioSource* Source() const { return _audioSource.Get(); }

    std::string_view TypeName() const override { return "SoundManager"; }

protected:
    void Awake() override;
    void Start() override;

private:
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
    };

    void BuildMap();
    const Entry* Find(SoundEnum sound);
    void Play(const Entry& entry, float pitch);
    PreferencesStore* Store() const;
    void ApplyVolumes();

    Ref<AudioSource> _audioSource;
    std::shared_ptr<const SoundSettings> _soundSettings;
    std::vector<std::shared_ptr<AudioClip>> clips_;  // parallel to _soundSettings->soundDatas
    std::map<std::string, Entry, std::less<>> _soundsMap;
    bool mapBuilt_ = false;
    bool activeWithoutStore_ = true;
    int musicVolume_ = VolumeSetting::kDefault;
    int effectsVolume_ = VolumeSetting::kDefault;
};

}  // namespace sb
