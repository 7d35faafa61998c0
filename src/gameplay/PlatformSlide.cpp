/*
 * Puts the end trigger between a slide and the platform after it, and keeps that trigger at the
 * tail. Landing on the slide starts a timed roll; the trigger then starts the jump onward.
 */
#include "gameplay/PlatformSlide.h"

#include "gameplay/PlatformRider.h"
#include "gameplay/PlatformTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace sb {

void PlatformSlide::SetNextPlatform(Platform* platform) {
    PlatformTrigger* trigger = _trigger.Get();
    if (!trigger) {
        Platform::SetNextPlatform(platform);
        return;
    }
    trigger->SetNextPlatform(platform);
    // The slide's own link leads to the trigger, while the trigger holds the platform that
    // follows.
    _nextPlatform = trigger;
}

void PlatformSlide::SetJumpTrigger(PlatformRider& rider) {
    rider.SetSlide();
}

void PlatformSlide::SetMeshes(std::span<const MeshPtr> meshes) {
    for (size_t i = 0; i < _meshFilters.size() && i < meshes.size(); ++i)
        if (MeshFilter* filter = _meshFilters[i].Get()) filter->SetMesh(meshes[i]);
}

void PlatformSlide::SetMaterial(const MaterialPtr& material) {
    for (const Ref<MeshFilter>& ref : _meshFilters)
        if (MeshFilter* filter = ref.Get())
            if (auto* renderer = filter->Owner().Find<MeshRenderer>()) renderer->SetMaterial(material);
}

void PlatformSlide::SetLength(Vector3 position) {
    _taleLocalPosition = position;
    if (PlatformTrigger* trigger = _trigger.Get()) {
        // The trigger moves first, because SetTileScale measures the body's stretch from the
        // trigger's world z.
        trigger->GetTransform().SetLocalPosition(position);
        trigger->SetTileScale();
    }
}

}  // namespace sb
