#include "services/FXManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenEngine.h"
#include "services/ServiceInstance.h"

namespace sb {

namespace {

std::string KindText(FxEnum kind) {
    std::string_view name = ToString(kind);
    return name.empty() ? std::to_string(static_cast<int32_t>(kind)) : std::string(name);
}

}  // namespace

FXManager* FXManager::Instance(World& world) {
    FXManager* instance = ServiceInstance<FXManager>::Of(world).Get();
    if (!instance) Log::Error("No FxManager Instance was created in scene");
    return instance;
}

void FXManager::SetSettings(std::shared_ptr<const FxSettings> settings, std::vector<TemplatePtr> prefabs) {
    const size_t entries = settings ? settings->fxDatas.size() : 0;
    if (prefabs.size() != entries)
        Log::Error("FXManager: " + std::to_string(prefabs.size()) + " effect templates for " +
                   std::to_string(entries) + " settings entries");
    _fxSettings = std::move(settings);
    prefabs_ = std::move(prefabs);
    prefabs_.resize(entries);
    if (started_) ReadTemplateRotations();
}

void FXManager::ReadTemplateRotations() {
    // Read from each template's prototype once, so reusing an effect in play builds nothing.
    prefabRotations_.assign(prefabs_.size(), Quaternion::Identity());
    for (size_t i = 0; i < prefabs_.size(); ++i)
        if (prefabs_[i]) prefabRotations_[i] = prefabs_[i]->Prototype(GetWorld()).GetTransform().Rotation();
}

void FXManager::Awake() {
    ServiceInstance<FXManager>::Of(GetWorld()).Register(*this);
}

void FXManager::Start() {
    // A newcomer that lost the registration is already on its way out: it pre-fills nothing.
    if (ServiceInstance<FXManager>::Of(GetWorld()).Get() != this) return;
    started_ = true;
    ReadTemplateRotations();
    PreFill();
}

void FXManager::PreFill() {
    if (!_fxSettings) {
        Log::Error("FXManager: no effect settings were set; no effect can play");
        return;
    }
    const auto& datas = _fxSettings->fxDatas;
    for (size_t i = 0; i < datas.size(); ++i) {
        const auto kind = static_cast<FxEnum>(i);
        const std::string_view key = PoolKey(kind);
        if (key.empty()) {
            Log::Warning("FXManager: settings entry " + std::to_string(i) + " names no effect kind; ignored");
            continue;
        }
        const Template* prefab = prefabs_[i].get();
        if (!prefab) {
            Log::Error("FXManager: effect '" + std::string(key) + "' has no template");
            continue;
        }
        for (int32_t n = 0; n < datas[i].pooledByDefaultCount && n < FxData::kMaxPooled; ++n) {
            ParticleSystem* fx = CreateInstance(*prefab);
            if (!fx) break;
            fx->Stop();
            ReturnInstanceToPool(key, *fx);
        }
    }
}

const Template* FXManager::PrefabOf(FxEnum kind) const {
    const auto index = static_cast<int64_t>(kind);
    if (!_fxSettings) {
        Log::Error("FXManager: no effect settings were set; cannot play '" + KindText(kind) + "'");
        return nullptr;
    }
    if (PoolKey(kind).empty() || index < 0 || index >= static_cast<int64_t>(prefabs_.size()) ||
        !prefabs_[static_cast<size_t>(index)]) {
        Log::Error("FXManager: effect '" + KindText(kind) + "' has no template in the settings");
        return nullptr;
    }
    return prefabs_[static_cast<size_t>(index)].get();
}

Quaternion FXManager::TemplateRotation(FxEnum kind) {
    if (prefabRotations_.size() != prefabs_.size()) ReadTemplateRotations();  // before our first frame
    return prefabRotations_[static_cast<size_t>(kind)];                       // PrefabOf checked the kind
}

ParticleSystem* FXManager::SpawnFX(FxEnum kind, Vector3 position, float playTime) {
    return SpawnFX(kind, position, nullptr, playTime);
}

ParticleSystem* FXManager::SpawnFX(FxEnum kind, Vector3 position, Transform* parent, float playTime) {
    const Template* prefab = PrefabOf(kind);
    if (!prefab) return nullptr;
    const std::string_view key = PoolKey(kind);
    ParticleSystem* fx = GetIntanceFromPool(key);
    if (fx) {
        // A reused copy may have been turned while it rode on a parent: back to the template's pose.
        fx->GetTransform().SetRotation(TemplateRotation(kind));
    } else {
        fx = CreateInstance(*prefab);
        if (!fx) return nullptr;
    }
    Transform& t = fx->GetTransform();
    if (parent) t.SetParent(parent);
    t.SetPosition(position);
    fx->Play();
    const float seconds = playTime >= 0 ? playTime : 0;  // negative or NaN: back at the next pass
    TweenEngine::Install(GetWorld())
        .DelayedCall(
            *this, seconds,
            [this, effect = Ref<ParticleSystem>(fx), kind, parented = parent != nullptr] {
                Return(kind, effect, parented);
            },
            /*ignoreTimeScale=*/true);
    return fx;
}

void FXManager::Return(FxEnum kind, const Ref<ParticleSystem>& effect, bool parented) {
    ParticleSystem* fx = effect.Get();
    // Destroyed with its parent (now, or at the end of this frame): it is gone, not idle.
    if (!fx || IsBeingDestroyed(fx->Owner())) return;
    // Detached first, then stopped: a copy that rode on a parent which was switched off comes back to
    // life at the root, and would start again if its template plays on enable.
    if (parented) fx->GetTransform().SetParent(nullptr);
    fx->Stop();
    ReturnInstanceToPool(PoolKey(kind), *fx);
}

ParticleSystem* FXManager::SpawnRandomFX(std::span<const FxEnum> kinds, Vector3 position, float playTime) {
    return SpawnRandomFX(kinds, position, nullptr, playTime);
}

ParticleSystem* FXManager::SpawnRandomFX(std::span<const FxEnum> kinds, Vector3 position, Transform* parent,
                                         float playTime) {
    if (kinds.empty()) {
        Log::Error("FXManager: SpawnRandomFX was given no effect kinds");
        return nullptr;
    }
    const int pick = GetWorld().GetRandom().RangeInt(0, static_cast<int>(kinds.size()));
    return SpawnFX(kinds[static_cast<size_t>(pick)], position, parent, playTime);
}

}  // namespace sb
