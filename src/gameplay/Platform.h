// A platform of the track: what the ball lands on. The level builder creates platforms from templates
// (one per kind), sets them up from the track's design, links them into a chain (NextPlatform: the
// ball's next target after this one), shows them as they come within reach, and hides and reuses
// them once the ball has passed. When the ball reaches a platform it calls SetJumpTrigger, and the
// platform's kind chooses the ball's next move. The subclasses are the kinds: PlatformMoved,
// PlatformSlide (with its end PlatformTrigger) and PlatformFinish.
//
// Show: the platform appears, moving from LevelConfig's OffsetTweenPlatform above or below its place
// into it over 0.4 s and growing from scale 0 to its template scale over 0.3 s; a platform with a
// motion curve sways sideways, its local x following the curve over a 2 s period, endlessly, until it
// is hidden. Hide deactivates it and ends the sway (and any tween still moving it).
#pragma once
#include <span>
#include <string_view>

#include "gameplay/PlacedPlatform.h"
#include "gameplay/PlatformType.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sb {

class PlatformRider;

class Platform : public Component, public PlacedPlatform {
public:
    static constexpr float kShowMoveDuration = 0.4f;
    static constexpr float kShowScaleDuration = 0.3f;
    static constexpr float kSwayPeriod = 2.0f;  // the curve runs over normalised time 0..1 in this time
    static constexpr Vector3 kLandingPunch{0, -0.25f, 0};
    static constexpr float kLandingPunchDuration = 0.2f;

    bool IsScored = false;
    bool IsPuffed = false;
    AnimationCurve CurveMovement;
    sb::PlatformType PlatformType = sb::PlatformType::Simple;  // set on the template

    Platform* NextPlatform() const { return _nextPlatform.Get(); }
    // World z of the platform's tail: its own world z plus the tail's offset.
    float TailPositionZ() const;
    Vector3 TailLocalPosition() const { return _taleLocalPosition; }
    Vector3 StartScale() const { return _startScale; }
    GameObject* Decal() const { return _decalObject.Get(); }
    // True while the side-to-side sequence runs.
    bool IsSwaying() const { return sway_.IsRunning(); }

    virtual void Show();
    virtual void SetNextPlatform(Platform* platform);
    // The ball has reached this platform: a short downward shake, then a plain jump.
    virtual void SetJumpTrigger(PlatformRider& rider);
    // The tail's local offset, (0, 0, Length).
    virtual void SetLength(Vector3 position);
    // The style's meshes in the order base, line, edge; a plain platform shows the first.
    virtual void SetMeshes(std::span<const MeshPtr> meshes);
    virtual void SetMaterial(const MaterialPtr& material);

    void Hide();
    // Destroys the decal, if any, and clears IsScored.
    void TryClearDecal();
    void SetDecal(GameObject* decal) { _decalObject = decal; }

    // ---- PlacedPlatform (authoring) ----
    sb::PlatformType PlacedType() const override { return PlatformType; }
    bool PlacedIsScored() const override { return IsScored; }
    bool PlacedIsPuffed() const override { return IsPuffed; }
    const AnimationCurve& PlacedCurveMovement() const override { return CurveMovement; }
    const Transform& PlacedTransform() const override { return GetTransform(); }
    const Transform* TriggerObject() const override { return nullptr; }

    std::string_view TypeName() const override { return "Platform"; }

protected:
    void Awake() override;
    void StopSway();

    Ref<Platform> _nextPlatform;
    Ref<GameObject> _decalObject;
    Vector3 _taleLocalPosition;
    Vector3 _startScale = Vector3::One();

private:
    void CheckSideToSide();
    Sequence MoveSideToSideCo();

    SequenceHandle sway_;
};

}  // namespace sb
