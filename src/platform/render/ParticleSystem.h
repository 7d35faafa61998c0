// A simple CPU particle system: emits billboards from its object (bursts and a continuous rate),
// moves them under gravity and drag, fades their colour and size over a lifetime, and hands the live
// ones to the backend. The world's render registry steps every enabled system once a frame in
// FramePhase::Late; the pool is sized once, so steady frames allocate nothing.
//
// Play starts a cycle (from the start if stopped); Stop ends emission and lets the live particles run
// out, or clears them too. Both reach the particle systems of the child objects unless told otherwise.
#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSettings.h"

namespace sb {

enum class ParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) { SetSettings(std::move(settings)); }

    const ParticleSettings& Settings() const { return settings_; }
    // Replaces the settings (sizes the pool; live particles beyond the new maximum are dropped).
    void SetSettings(ParticleSettings settings);

    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStop how = ParticleStop::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (whether playing or not).
    void Emit(int count);

    // Playing: emitting, waiting for its start delay, or with live particles left.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }

    // Advances the system by `dt` seconds (the registry calls it once a frame).
    void Simulate(float dt);

    std::string_view TypeName() const override { return "ParticleSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void PlaySelf();
    void StopSelf(ParticleStop how);
    void EmitInCycle(float from, float to);
    void SpawnOne();
    Random& Rng();
    Vector3 RandomUnitVector();

    ParticleSettings settings_;
    MaterialPtr material_;
    std::vector<Particle> particles_;
    Random ownRandom_;
    bool playing_ = false;
    bool emitting_ = false;
    float delayLeft_ = 0;
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the continuous rate
    int registrySlot_ = -1;
};

}  // namespace sb
