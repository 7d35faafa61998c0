/*
 * Holds the lists that renderers and particle systems join when enabled, and answers questions by
 * walking them. The constructor hooks the particle step into the world's Late phase and the
 * destructor unhooks it, so the step lives exactly as long as the registry.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace sb {

RenderRegistry::RenderRegistry(World& world) : world_(world) {
    // The callback captures `this`, so the destructor must remove it by the saved id before the
    // object is gone.
    system_ = world_.AddSystem(FramePhase::Late, [this](World&, float dt) { StepParticles(dt); });
}

RenderRegistry::~RenderRegistry() {
    world_.RemoveSystem(system_);
}

RenderRegistry& RenderRegistry::Of(World& world) {
    if (auto* r = world.Service<RenderRegistry>()) return *r;
    return world.InstallService(std::make_unique<RenderRegistry>(world));
}

Camera* RenderRegistry::MainCamera() const {
    Camera* firstBase = nullptr;
    for (Camera* c : cameras_.Items()) {
        if (c->Role() != CameraRole::Base || !c->IsActiveAndEnabled()) continue;
        if (c->IsMarkedMain()) return c;
        // Remembered as the fallback while the scan goes on looking for a marked camera.
        if (!firstBase) firstBase = c;
    }
    return firstBase;
}

RenderStats RenderRegistry::CollectStats() const {
    RenderStats s;
    for (Camera* c : cameras_.Items()) {
        if (c->Role() != CameraRole::Base || !c->IsActiveAndEnabled()) continue;
        ++s.cameras;
        // Stack entries whose reference yields no camera are skipped, and an overlay in two
        // counted stacks is counted twice.
        for (const Ref<Camera>& o : c->Stack())
            if (Camera* oc = o.Get())
                if (oc->Role() == CameraRole::Overlay && oc->IsActiveAndEnabled()) ++s.overlayCameras;
    }
    for (Renderer* r : renderers_.Items()) {
        if (!r->IsDrawable()) continue;
        (r->Kind() == RendererKind::SkinnedMesh ? s.skinnedRenderers : s.meshRenderers)++;
        // IsDrawable has already established that the mesh is not null.
        const Mesh* mesh = r->DrawMesh();
        s.triangles += mesh->TriangleCount();
        s.vertices += mesh->VertexCount();
    }
    for (ParticleSystem* p : particles_.Items()) {
        if (p->ParticleCount() == 0 || !p->GetMaterial()) continue;
        ++s.particleSystems;
        s.particles += p->ParticleCount();
        // Widened before multiplying, so the product is computed in 64 bits.
        s.triangles += 2 * int64_t{p->ParticleCount()};
        s.vertices += 4 * int64_t{p->ParticleCount()};
    }
    // Looks the service up without installing it, so collecting stats leaves the world unchanged.
    if (const auto* settings = world_.Service<RenderSettings>()) s.sky = settings->Skybox() != nullptr;
    return s;
}

void RenderRegistry::StepParticles(float dt) {
    // Simulation raises no callbacks, so the list cannot change while it is walked.
    for (ParticleSystem* p : particles_.Items())
        p->Simulate(dt);
}

}  // namespace sb
