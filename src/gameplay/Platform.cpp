/*
 * Takes a platform through its reusable life on the track: Show activates it and tweens it into
 * place, a per-frame sequence may sway it, a landing shakes it and sends the ball on, and Hide
 * switches it off. The scale stored in Awake is the one Show grows to. The sway and the move tween
 * both write the local position, so the sway leaves the height to the tween.
 */
#include "gameplay/Platform.h"

#include "gameplay/LevelConfig.h"
#include "gameplay/PlatformRider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TransformTweens.h"

namespace sb {

void Platform::Awake() {
    _startScale = GetTransform().LocalScale();
}

// Adds a local offset to a world z, which holds while the parents neither scale nor turn the z
// axis: z 10 with a tail at 4 gives 14.
float Platform::TailPositionZ() const {
    return GetTransform().Position().z + _taleLocalPosition.z;
}

void Platform::Show() {
    Owner().SetActive(true);
    Transform& t = GetTransform();
    const LevelConfig* level = LevelConfig::Instance();
    const Vector3 offset = level ? level->OffsetTweenPlatform : LevelConfig::kEarlyShowOffset;
    // From() makes the offset place the start and the current local position the end, so the
    // platform must already stand at its final place.
    tweens::MoveLocalTo(t, t.LocalPosition() + offset, kShowMoveDuration).From();
    tweens::ScaleTo(t, _startScale, kShowScaleDuration);
    CheckSideToSide();
}

void Platform::SetNextPlatform(Platform* platform) {
    _nextPlatform = platform;
}

void Platform::SetJumpTrigger(PlatformRider& rider) {
    tweens::PunchPosition(GetTransform(), kLandingPunch, kLandingPunchDuration, 10, 1.0f);
    rider.SimpleJump();
}

void Platform::SetLength(Vector3 position) {
    _taleLocalPosition = position;
}

void Platform::SetMeshes(std::span<const MeshPtr> meshes) {
    if (meshes.empty()) return;
    if (auto* filter = Owner().Find<MeshFilter>()) filter->SetMesh(meshes[0]);
}

void Platform::SetMaterial(const MaterialPtr& material) {
    if (auto* renderer = Owner().Find<MeshRenderer>()) renderer->SetMaterial(material);
}

void Platform::Hide() {
    Owner().SetActive(false);
    StopSway();
    // A tween still placing the platform would fight the next set-up.
    if (auto* engine = TweenEngine::Of(GetWorld())) engine->KillTweensOf(GetTransform());
}

// Ends whatever sequences this component runs, not only the one held in sway_.
void Platform::StopSway() {
    StopAllSequences();
}

void Platform::TryClearDecal() {
    if (GameObject* decal = _decalObject.Get()) GetWorld().Destroy(*decal);
    _decalObject = nullptr;
    IsScored = false;
}

void Platform::CheckSideToSide() {
    if (CurveMovement.Length() > 0) sway_ = StartSequence(MoveSideToSideCo());
}

Sequence Platform::MoveSideToSideCo() {
    Transform& t = GetTransform();
    while (true) {
        Vector3 p = t.LocalPosition();
        float progress = 0;
        while (progress < 1.0f) {
            p.y = t.LocalPosition().y;  // the show tween's vertical move still applies
            p.x = CurveMovement.Evaluate(progress);
            t.SetLocalPosition(p);
            co_await NextFrame{};
            // A 0.5 s frame adds 0.25; on reaching 1 the overshoot is dropped and the curve starts
            // again at 0.
            progress += Time().deltaTime / kSwayPeriod;
        }
    }
}

}  // namespace sb
