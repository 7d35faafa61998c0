/*
 * Files each configured sound under a name, plays looked-up sounds through one audio source and
 * pushes the switch and both volumes to the mixer. Waking finds or adds the source, registers the
 * instance and reads the stored volumes; the name map is built at the first frame, or earlier by a
 * lookup that comes before it. A play request passes the switch, then the lookup, then the source.
 * A change of switch or volume updates the member, then the store, then the mixer.
 */
#include "services/SoundManager.h"

#include <algorithm>

#include "game/StoredSwitch.h"
#include "game/VibrationExtension.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "services/ServiceInstance.h"

namespace sb {

SoundManager* SoundManager::Instance(World& world) {
    SoundManager* instance = ServiceInstance<SoundManager>::Of(world).Get();
    if (!instance) Log::Error("No SoundManager Instance was created in scene");
    return instance;
}

// May be called again at run time: the next lookup then rebuilds the map from the new settings.
// Null settings count as zero entries, so every lookup afterwards finds nothing.
void SoundManager::SetSettings(std::shared_ptr<const SoundSettings> settings,
                               std::vector<std::shared_ptr<AudioClip>> clips) {
    const size_t entries = settings ? settings->soundDatas.size() : 0;
    if (clips.size() != entries)
        Log::Error("SoundManager: " + std::to_string(clips.size()) + " clips for " + std::to_string(entries) +
                   " sound entries");
    _soundSettings = std::move(settings);
    clips_ = std::move(clips);
    // BuildMap indexes clips_ by entry number, so the lengths must agree. With 3 entries and 2
    // clips the third becomes nullptr and is left out; surplus clips are dropped.
    clips_.resize(entries);
    mapBuilt_ = false;
}

void SoundManager::Awake() {
    AudioSource* source = Owner().Find<AudioSource>();
    if (!source) source = &Owner().Add<AudioSource>();
    _audioSource = Ref<AudioSource>(source);
    // An instance that loses the registration stops here, before it reads the store or touches the
    // mixer, so the volumes applied by the older one stand.
    if (!ServiceInstance<SoundManager>::Of(GetWorld()).Register(*this)) return;
    if (const PreferencesStore* store = Store()) {
        musicVolume_ = VolumeSetting::Read(*store, VolumeSetting::kMusicKey);
        effectsVolume_ = VolumeSetting::Read(*store, VolumeSetting::kEffectsKey);
    }
    ApplyVolumes();
}

void SoundManager::Start() {
    BuildMap();
}

// Marks the map built even when there are no settings, so lookups do not rebuild it each time;
// SetSettings clears the mark. Start runs this again even after an early lookup, with the same
// result.
void SoundManager::BuildMap() {
    mapBuilt_ = true;
    _soundsMap.clear();
    if (!_soundSettings) return;
    const auto& datas = _soundSettings->soundDatas;
    for (size_t i = 0; i < datas.size(); ++i) {
        const SoundData& d = datas[i];
        const std::string_view name = d.FiledName();
        if (!clips_[i]) {
            Log::Error("SoundManager: sound '" + std::string(name) + "': clip '" + d.clip.Path() +
                       "' is not loaded; left out");
            continue;
        }
        // The last entry of a name wins, but only among entries whose clip is loaded: a later
        // duplicate without a clip was skipped above and leaves the earlier one in place.
        _soundsMap.insert_or_assign(std::string(name), Entry{clips_[i], d.volume, d.pitch});
    }
}

PreferencesStore* SoundManager::Store() const {
    auto* prefs = GetWorld().Service<PreferencesService>();
    return prefs ? &prefs->Store() : nullptr;
}

// Reads the store on each call, so a switch changed there by other code counts at the next sound;
// the mixer follows only at the next ApplyVolumes.
bool SoundManager::IsActive() const {
    const PreferencesStore* store = Store();
    return store ? ReadStoredSwitch(*store, kSoundSwitchKey) : activeWithoutStore_;
}

void SoundManager::SetIsActive(bool active) {
    activeWithoutStore_ = active;
    // Must come before ApplyVolumes, which asks IsActive and so reads this value back from the
    // store.
    if (PreferencesStore* store = Store()) WriteStoredSwitch(*store, kSoundSwitchKey, active);
    ApplyVolumes();
}

void SoundManager::SetMusicVolume(int percent) {
    musicVolume_ = std::clamp(percent, 0, VolumeSetting::kMax);
    // Takes the raw percent because Store clamps it the same way: 130 becomes 100 in both the
    // member and the store.
    if (PreferencesStore* store = Store()) VolumeSetting::Store(*store, VolumeSetting::kMusicKey, percent);
    ApplyVolumes();
}

void SoundManager::SetEffectsVolume(int percent) {
    effectsVolume_ = std::clamp(percent, 0, VolumeSetting::kMax);
    if (PreferencesStore* store = Store()) VolumeSetting::Store(*store, VolumeSetting::kEffectsKey, percent);
    ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
    if (auto* audio = GetWorld().Service<AudioService>())
        VolumeSetting::Apply(audio->Mixer(), IsActive(), musicVolume_, effectsVolume_);
}

// The returned pointer points into _soundsMap and holds only until the next BuildMap clears it, so
// callers use it at once and do not keep it.
const SoundManager::Entry* SoundManager::Find(SoundEnum sound) {
    if (!mapBuilt_) BuildMap();  // asked before our first frame (another component's Start)
    const std::string_view name = ToString(sound);
    auto it = _soundsMap.find(name);
    if (it == _soundsMap.end()) {
        Log::Warning("SoundData '" +
                     (name.empty() ? std::to_string(static_cast<int32_t>(sound)) : std::string(name)) +
                     "' Not Found!");
        return nullptr;
    }
    return &it->second;
}

// The pitch is passed separately so that a random one can replace the entry's own; the volume
// always comes from the entry.
void SoundManager::Play(const Entry& entry, float pitch) {
    AudioSource* source = _audioSource.Get();
    if (!source) {
        Log::Warning("SoundManager: its audio source is gone");
        return;
    }
    source->SetClip(entry.clip);
    source->SetVolume(entry.volume);
    source->SetPitch(pitch);
    source->Play();
}

void SoundManager::PlaySound(SoundEnum sound) {
    if (!IsActive()) return;
    // Comes before the lookup, so a UI sound that is missing from the settings still asks for the
    // vibration, while a switched-off sound has already returned.
    if (sound == SoundEnum::UI) VibrationExtension::Vibrate(GetWorld());
    if (const Entry* entry = Find(sound)) Play(*entry, entry->pitch);
}

void SoundManager::PlaySoundRandomPitch(SoundEnum sound, float minPitch, float maxPitch) {
    if (!IsActive()) return;
    // The pitch is drawn only once the entry is found, so a muted or unknown sound does not
    // advance the world's random generator.
    if (const Entry* entry = Find(sound)) Play(*entry, GetWorld().GetRandom().RangeFloat(minPitch, maxPitch));
}

}  // namespace sb
