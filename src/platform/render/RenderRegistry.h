// The render model's directory for one world (a World service): every enabled camera, renderer and
// particle system in contiguous lists that the backend walks each frame without allocating, the
// particle simulation step (FramePhase::Late) and the counts of what a frame would draw (RenderStats).
// Components join on enable and leave on disable; `Of(world)` installs the registry on first use.
#pragma once
#include <span>

#include "platform/core/World.h"
#include "platform/core/DenseList.h"
#include "platform/render/RenderStats.h"

namespace sb {

class Camera;
class Renderer;
class ParticleSystem;

class RenderRegistry final : public EngineService {
public:
    explicit RenderRegistry(World& world);
    ~RenderRegistry() override;
    // The world's registry, installed (with its particle step) the first time it is asked for.
    static RenderRegistry& Of(World& world);

    std::span<Camera* const> Cameras() const { return cameras_.Items(); }
    std::span<Renderer* const> Renderers() const { return renderers_.Items(); }
    std::span<ParticleSystem* const> ParticleSystems() const { return particles_.Items(); }

    // The first enabled base camera marked main, else the first enabled base camera, else nullptr.
    Camera* MainCamera() const;

    // What the backend would draw this frame: cameras with their live overlays, enabled renderers on
    // active objects with a mesh and a material, live particles. Walks the lists; allocates nothing.
    RenderStats CollectStats() const;

    // Advances every playing particle system by `dt` (the Late system calls it; tests may too).
    void StepParticles(float dt);

    void AddCamera(Camera& c, int& slot) { cameras_.Add(c, slot); }
    void RemoveCamera(int& slot) { cameras_.Remove(slot); }
    void AddRenderer(Renderer& r, int& slot) { renderers_.Add(r, slot); }
    void RemoveRenderer(int& slot) { renderers_.Remove(slot); }
    void AddParticleSystem(ParticleSystem& p, int& slot) { particles_.Add(p, slot); }
    void RemoveParticleSystem(int& slot) { particles_.Remove(slot); }

private:
    World& world_;
    World::SystemId system_ = 0;
    DenseList<Camera> cameras_;
    DenseList<Renderer> renderers_;
    DenseList<ParticleSystem> particles_;
};

}  // namespace sb
