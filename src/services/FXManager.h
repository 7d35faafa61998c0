// The effect service of a scene: plays short particle effects by kind (FxEnum) from per-kind pools.
// At its first frame it pre-fills each kind's pool with the settings' count of stopped copies; an
// effect is taken from its pool (or a new copy when none is idle), placed, played, and after its play
// time (real seconds: the time scale does not stretch it) stopped and returned. Pools grow when more
// effects of a kind run at once than they hold, and never shrink.
//
// One instance per world, the older one winning (a newcomer destroys its own object); Instance(world)
// finds it. An effect parented to an object that is destroyed before the play time ends goes with it
// and is not returned. Main thread only.
#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "services/FxSettings.h"
#include "services/PoolSystem.h"

namespace sb {

class FXManager final : public PoolSystem<ParticleSystem> {
public:
    // The registered instance; without one logs "No FxManager Instance was created in scene" and
    // returns nullptr.
    static FXManager* Instance(World& world);

    // Scene configuration, before the first frame: the settings and the templates their `prefab`
    // references name, one per entry of `fxDatas` in the same order (nullptr where a reference did not
    // resolve: that kind then cannot be spawned).
    void SetSettings(std::shared_ptr<const FxSettings> settings, std::vector<TemplatePtr> prefabs);
    const FxSettings* Settings() const { return _fxSettings.get(); }

    // Plays the effect `kind` at world `position` for `playTime` seconds; with a parent the effect
    // rides along as its child (nullptr: none). Returns the effect (valid this frame), or nullptr when
    // the kind has no template (logged).
    ParticleSystem* SpawnFX(FxEnum kind, Vector3 position, float playTime);
    ParticleSystem* SpawnFX(FxEnum kind, Vector3 position, Transform* parent, float playTime);
    // One kind picked uniformly from `kinds`, then as SpawnFX. An empty list plays nothing (logged).
    ParticleSystem* SpawnRandomFX(std::span<const FxEnum> kinds, Vector3 position, float playTime);
    ParticleSystem* SpawnRandomFX(std::span<const FxEnum> kinds, Vector3 position, Transform* parent,
                                  float playTime);

    // The pool key of a kind: its name ("PerfectPoint", "Coin", "Finish", "Star"); empty if unknown.
    static std::string_view PoolKey(FxEnum kind) { return ToString(kind); }

    std::string_view TypeName() const override { return "FXManager"; }

protected:
    void Awake() override;
    void Start() override;
    std::string_view PooledTypeName() const override { return "ParticleSystem"; }

private:
    const Template* PrefabOf(FxEnum kind) const;
    void ReadTemplateRotations();
    Quaternion TemplateRotation(FxEnum kind);
    void PreFill();
    void Return(FxEnum kind, const Ref<ParticleSystem>& effect, bool parented);

    std::shared_ptr<const FxSettings> _fxSettings;
    std::vector<TemplatePtr> prefabs_;         // parallel to _fxSettings->fxDatas
    std::vector<Quaternion> prefabRotations_;  // each template's world rotation, read at the first frame
    bool started_ = false;
};

}  // namespace sb
