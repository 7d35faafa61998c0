/*
 * Assembles one object with an audio source, an FXManager and a SoundManager, and hands each
 * manager its settings together with the templates or clips they refer to. Both lists follow the
 * order of the settings' entries. A failed load is logged and the building goes on.
 */
#include "content/effects/SupportServices.h"

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/FXManager.h"
#include "services/SoundManager.h"

namespace sb {

namespace {

// The error is logged here, so callers only test for nullptr and skip the configuration.
template <class T>
std::shared_ptr<const T> LoadSettings(AssetDatabase& assets, std::string_view path) {
    auto loaded = assets.Load<T>(AssetRef(std::string(path)));
    if (loaded) return loaded.Value();
    Log::Error(loaded.Error().Message());
    return nullptr;
}

std::vector<std::shared_ptr<AudioClip>> LoadClips(AssetDatabase& assets, const SoundSettings& settings) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    clips.reserve(settings.soundDatas.size());
    for (const SoundData& d : settings.soundDatas) {
        auto clip = assets.LoadClip(d.clip);
        if (!clip) Log::Error(clip.Error().Message());
        // A clip that fails to load leaves a nullptr in its slot, keeping clips[i] in step with
        // soundDatas[i].
        clips.push_back(clip ? clip.Value() : nullptr);
    }
    return clips;
}

}  // namespace

GameObject& AddSupportServices(World& world, AssetDatabase& assets, const EffectTemplateTable& effects,
                               Transform* parent) {
    World::BuildScope scope(world);  // both services wake once they are configured
    GameObject& go = world.CreateObject("Services", parent);
    go.Add<AudioSource>();
    auto& fx = go.Add<FXManager>();
    if (auto settings = LoadSettings<FxSettings>(assets, kFxSettingsAsset)) {
        // Resolved before the next line, since *settings is no longer usable once the pointer has
        // been moved.
        std::vector<TemplatePtr> prefabs = effects.Resolve(*settings);
        fx.SetSettings(std::move(settings), std::move(prefabs));
    }
    auto& sound = go.Add<SoundManager>();
    if (auto settings = LoadSettings<SoundSettings>(assets, kSoundSettingsAsset)) {
        std::vector<std::shared_ptr<AudioClip>> clips = LoadClips(assets, *settings);
        sound.SetSettings(std::move(settings), std::move(clips));
    }
    return go;
}

}  // namespace sb
