// The ball: jumps from platform to platform in time with the music, judges every landing (Perfect,
// Great or a miss), rides moved platforms and rolls along slides while its view spins, squeezes and
// stretches its skin over a jump, drops when it misses, flies on wings after a rescue, goes back
// above the missed platform after a paid continue, and wears the skin the skin manager announces.
//
// The ball stays at world z 0 while the track scrolls toward it; the steering moves it in x. A jump to
// a platform d units ahead lasts d / speed seconds of unpaused run time (speed: the scroll's), so it
// ends when the music reaches that platform's beat. Its progress is the share of those d units the track
// has covered: with the track scrolling at speed x frame time (the run's clock) that is the sum of
// frame time x speed / d, and it lands in the very frame the platform reaches the ball. A pause stops
// the track and _sequenceTimeScale, so the jump hangs where it is; a jump without a platform to go to
// (4 units) and the spins of rides and slides count the run's time themselves.
//
// The move in progress (a jump or a spin) is a small state machine stepped after every Update and
// after the scroll's step (LateUpdate), not a coroutine, so starting one allocates nothing. Starting a
// move replaces the one in progress ("stop all sequences"); a move started during a frame makes its
// first step at once and advances from the next frame on.
//
// Physics states of the body: locked (every axis frozen: the ball goes only where this component and the
// steering put it) and falling-free (only the vertical position free, so gravity pulls it down).
//
// Beyond the plain description: a pause or a fall during the second before a resume takes effect cancels
// that resume (the scroll does the same), and a respawn moves the track back so that the missed platform
// is under the ball again, where the music is put (otherwise the music would lag the scroll by the time
// the ball took to fall). Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "gameplay/PlatformRider.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"

namespace sb {

class LevelMovement;
class Platform;
class Rigidbody;
class SkinnedMeshRenderer;
class SkinSettings;

class PlayerMovement final : public Component, public PlatformRider {
public:
    static constexpr float kDefaultDistance = 4;  // a jump without a target, or to one closer than 0.1
    static constexpr float kMinDistance = 0.1f;
    static constexpr float kMinHeight = 0.1f;
    static constexpr float kMaxHeight = 1.65f;
    static constexpr float kHitHalfWidth = 0.9f;   // a landing hits strictly within this of the centre
    static constexpr float kPerfectInset = 0.55f;  // and is Perfect strictly within 0.9 - 0.55 = 0.35
    static constexpr float kMissFallSpeed = 20;
    static constexpr float kSpinSpeed = 260;    // degrees per second on rides and slides
    static constexpr float kUnspinSpeed = 280;  // degrees per second back to upright before a jump
    static constexpr float kRideEndGap = 0.5f;  // a ride ends this far before its barrier
    static constexpr float kWingsSeconds = 3;
    static constexpr float kWingsHeight = 0.2f;
    static constexpr float kWingsRiseSeconds = 0.2f;
    static constexpr float kResumeDelay = 1;  // real seconds
    static constexpr float kBounceSquash = 75;
    static constexpr float kBounceStretch = 40;
    static constexpr float kBounceHalfPeriod = 0.3f;
    static constexpr float kPerfectEffectLift = 0.02f;

    // The skin's template for a skin asset (the content layer resolves SkinPrefab); none draws no skin.
    using SkinTemplateSource = std::function<TemplatePtr(const SkinSettings&)>;

    // ---- scene configuration ----
    AnimationCurve _jumpCurve;         // height fraction over the jump's normalised time
    AnimationCurve _squeezeCurveUp;    // weight fraction of blend shape 1 (stretched) over a jump
    AnimationCurve _squeezeCurveDown;  // weight fraction of blend shape 0 (squashed) over a jump
    Ref<Transform> _viewT;             // the spinning view; skins are created under it
    Ref<GameObject> _wingsObject;      // shown during a wing flight
    SkinTemplateSource _skinTemplates;

    // ---- what the platforms ask (PlatformRider) ----
    void SimpleJump() override;
    void SetSlide() override;
    void SetPlatformMoved(Platform& platform) override;
    // Stops at the finish (called by the landing check).
    void SetFinish();
    // A 3 s wing flight (a rescue, and the end of a respawn).
    void ActiveWings();

    // ---- reading ----
    Platform* NextPlatform() const { return _nextPlatform.Get(); }
    Platform* MovedPlatform() const { return _movedPlatform.Get(); }
    float WingsTime() const { return _wingsTime; }
    bool WingsActive() const { return _wingsTime > 0; }
    float JumpTime() const { return _jumpTime; }
    int SideRotation() const { return _sideRotation; }
    float SequenceTimeScale() const { return _sequenceTimeScale; }
    bool IsJumping() const { return move_ == Move::Jump; }
    bool IsSpinning() const { return move_ == Move::Spin; }
    // The jump's height for a target `distance` ahead (after the 0.1 / 4 rule).
    static float JumpHeight(float distance);
    GameObject* SkinObject() const { return _skinObject.Get(); }
    SkinnedMeshRenderer* SkinRenderer() const { return _skinnedMeshRenderer.Get(); }

    // Landings of the run, and how far from its beat each jump toward a platform ended.
    struct Landings {
        int32_t perfect = 0;
        int32_t great = 0;
        int32_t missed = 0;
        double maxBeatErrorSeconds = 0;  // |platform's world z| / speed when the jump ended
    };
    const Landings& Stats() const { return stats_; }

    std::string_view TypeName() const override { return "PlayerMovement"; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    enum class Move { None, Jump, Spin };

    void StartLevel();
    void ContactPlatform();
    bool CheckOnPlatform();
    void StartJump(float distance, float speed);
    void JumpStep(float t);
    void StartRotation(float scaleRotation);
    // One frame of the spin; false once it has ended.
    bool RotationStep();
    void StopMoves() { move_ = Move::None; }
    void BouncingTween(bool isBouncing);
    void TryDisableMovedPlatform();
    void ActiveYConstraint();
    void DisableYConstraint();
    void SetBlendShapes(float squashed, float stretched);
    void Vibrate();
    float Speed() const;
    // The run's time of this frame.
    float RunDeltaTime() const;

    void OnLevelFinish();
    void OnPause(bool isPause);
    void OnRespawn();
    void OnFall();
    void OnChangeSkin(std::shared_ptr<const SkinSettings> skinSettings);

    Ref<LevelMovement> _levelMovement;
    Ref<GameObject> _skinObject;
    Ref<SkinnedMeshRenderer> _skinnedMeshRenderer;
    Ref<Rigidbody> rb;
    float _wingsTime = 0;
    Ref<Platform> _nextPlatform;
    Ref<Platform> _movedPlatform;
    int _sideRotation = 1;
    float _jumpTime = 0;
    TweenHandle _bouncingTween;
    TweenHandle wingsTween_;
    TweenHandle pendingResume_;  // the resume or respawn waiting out its second
    float _sequenceTimeScale = 1;
    float pausedDistance_ = 0;  // the distance travelled when the run was paused

    Move move_ = Move::None;
    int64_t moveStartFrame_ = -1;
    // The jump in progress.
    Vector3 jumpPosition_;
    float jumpDistance_ = 0;
    float jumpSpeed_ = 0;
    float jumpHeight_ = 0;
    float jumpT_ = 0;
    Ref<Platform> jumpTarget_;  // the platform the jump goes to, whose approach paces it
    // The spin in progress.
    float spinSpeed_ = 0;
    float spinTime_ = 0;
    Landings stats_;
};

}  // namespace sb
