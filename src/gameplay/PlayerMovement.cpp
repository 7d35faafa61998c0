/*
 * Moves the ball along a chain of platforms, one contact at a time. ContactPlatform steps
 * _nextPlatform forward and asks the touched platform what to do; a slide or its trigger, for
 * example, calls back into SetSlide or SimpleJump, which starts a timed move. LateUpdate advances
 * that move, and its end leads on to the next contact, directly after a spin or through the
 * landing check after a jump. Game events start, pause, rescue and respawn the run around this
 * loop.
 */
#include "gameplay/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "economy/SkinManager.h"
#include "economy/SkinSettings.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/Platform.h"
#include "gameplay/RunTime.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/sdk/IHaptics.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "services/FXManager.h"

namespace sb {

namespace {

constexpr RigidbodyConstraints kLocked = RigidbodyConstraints::FreezeAll;
constexpr RigidbodyConstraints kFallingFree = ~RigidbodyConstraints::FreezePositionY;

}  // namespace

// Height is half the distance, held within 0.1 to 1.65. A distance of 2 gives 1; from 3.3 on it
// stays 1.65, and one below 0.1 counts as 4 and so gives 1.65 too.
float PlayerMovement::JumpHeight(float distance) {
    if (distance < kMinDistance) distance = kDefaultDistance;
    return std::clamp(distance * 0.5f, kMinHeight, kMaxHeight);
}

void PlayerMovement::Awake() {
    rb = Owner().Find<Rigidbody>();
}

void PlayerMovement::Start() {
    ActiveYConstraint();
    if (GameManager* game = GameManager::Instance()) {
        game->OnLevelStart.Add(*this, &PlayerMovement::StartLevel);
        game->OnLevelFinish.Add(*this, &PlayerMovement::OnLevelFinish);
        game->OnSaveOnWings.Add(*this, &PlayerMovement::ActiveWings);
        game->OnFall.Add(*this, &PlayerMovement::OnFall);
        game->OnPause.Add(*this, &PlayerMovement::OnPause);
        game->OnRespawn.Add(*this, &PlayerMovement::OnRespawn);
    }
    if (SkinManager* skins = SkinManager::Instance()) {
        skins->OnChangeSkin.Add(*this, &PlayerMovement::OnChangeSkin);
        skins->UpdateCurrentSkin();
    }
    BouncingTween(true);
    if (LevelConfig* level = LevelConfig::Instance()) _levelMovement = level->Owner().Find<LevelMovement>();
}

// ---- the run --------------------------------------------------------------------------------------

void PlayerMovement::StartLevel() {
    LevelConfig* level = LevelConfig::Instance();
    if (!level) return;
    _nextPlatform = level->GetFirstPlatform();
    // The run keeps time with the track's music from now on (the engine's run clock follows it).
    if (MusicClock* clock = GetWorld().Service<MusicClock>())
        if (const AudioSource* music = level->Music()) clock->Follow(*music);
    level->PlayAudio();
    if (LevelMovement* movement = _levelMovement.Get()) movement->StartMovement();
    if (Transform* view = _viewT.Get()) view->SetLocalRotation(Quaternion::Identity());
    ContactPlatform();
}

void PlayerMovement::ContactPlatform() {
    Vibrate();
    Platform* p = _nextPlatform.Get();
    if (!p) return;
    // The chain moves on before the platform answers, because the jump, ride and slide methods
    // measure to _nextPlatform as the platform after this one. In the other order they would
    // measure to the platform just touched.
    _nextPlatform = p->NextPlatform();
    p->SetJumpTrigger(*this);
}

void PlayerMovement::SimpleJump() {
    TryDisableMovedPlatform();
    float distance = kDefaultDistance;
    if (const Platform* next = _nextPlatform.Get())
        distance = next->GetTransform().Position().z - GetTransform().Position().z;
    // Judged before the fallback replaces the distance, since the 4 units put in for a target that
    // is too close would pass the test. The target is stored only after StartJump, which clears
    // jumpTarget_.
    const bool towardTarget = _nextPlatform.Get() && distance >= kMinDistance;
    if (distance < kMinDistance) distance = kDefaultDistance;
    _jumpTime = 0;
    StartJump(distance, Speed());
    // A jump toward a platform follows the track that brings the platform; one of the default 4 units
    // (no target, or one too close) counts its own time.
    if (towardTarget) jumpTarget_ = _nextPlatform;
}

void PlayerMovement::StartJump(float distance, float speed) {
    StopMoves();
    jumpPosition_ = GetTransform().Position();
    jumpHeight_ = JumpHeight(distance);
    jumpDistance_ = distance;
    jumpSpeed_ = speed;
    jumpT_ = 0;
    jumpTarget_ = nullptr;
    // The idle bounce and the jump write the same two blend shapes, so the bounce has to end
    // first.
    BouncingTween(false);
    move_ = Move::Jump;
    moveStartFrame_ = Time().frameCount;
    JumpStep(0);
}

void PlayerMovement::JumpStep(float t) {
    Transform& ball = GetTransform();
    Vector3 p = jumpPosition_;
    p.y = jumpHeight_ * _jumpCurve.Evaluate(t);
    SetBlendShapes(_squeezeCurveDown.Evaluate(t) * 100, _squeezeCurveUp.Evaluate(t) * 100);
    p.x = ball.Position().x;  // the steering stays free
    ball.SetPosition(p);
}

void PlayerMovement::LateUpdate() {
    // A move has already made its first step in the frame it started; stepping it again here would
    // count that frame twice.
    if (move_ == Move::None || Time().frameCount == moveStartFrame_) return;
    if (move_ == Move::Jump) {
        const Platform* target = jumpTarget_.Get();
        // Float sums of frame steps end within a hair of 1: that is the landing frame, not the one after.
        float end = 1.0f - 1e-5f;
        // With a target 4 units ahead at the start, the progress is 1 - 1 / 4 = 0.75 once it is 1
        // unit away. At speed 8 and 0.02 s a frame, half a frame's travel is 0.08 units, so the
        // jump ends from 1 - 0.08 / 4 = 0.98 on.
        if (target) {
            // The share of the distance the track has brought the target closer: the same as summing
            // frame time x speed / distance while the track scrolls at that speed, but exact at the beat.
            jumpT_ = 1.0f - (target->GetTransform().Position().z - jumpPosition_.z) / jumpDistance_;
            // The landing is the frame nearest the beat: the target within half a frame's travel.
            end = std::min(end, 1.0f - 0.5f * RunDeltaTime() * jumpSpeed_ / jumpDistance_);
        } else {
            jumpT_ += _sequenceTimeScale * RunDeltaTime() * jumpSpeed_ / jumpDistance_;
        }
        if (jumpT_ < end) {
            JumpStep(std::max(jumpT_, 0.0f));
            return;
        }
        // Cleared before the landing check, because a hit can start the next move in there and a
        // later reset would cancel it.
        move_ = Move::None;
        if (target && jumpSpeed_ > 0)
            stats_.maxBeatErrorSeconds =
                std::max(stats_.maxBeatErrorSeconds,
                         std::fabs(double(target->GetTransform().Position().z)) / jumpSpeed_);
        CheckOnPlatform();
        return;
    }
    RotationStep();
}

// Judges the ball against _nextPlatform and returns false only on a miss. A hit moves the chain on
// through ContactPlatform, while a miss leaves _nextPlatform on the missed platform: OnRespawn
// needs it there, and the wing flight steps past it by itself.
bool PlayerMovement::CheckOnPlatform() {
    Platform* next = _nextPlatform.Get();
    if (!next) return true;
    // The finish is tested before the sideways position, so it cannot be missed.
    if (next->PlatformType == PlatformType::Finish) {
        if (GameManager* game = GameManager::Instance()) game->LevelPreFinish();
        SetFinish();
        return true;
    }
    const float px = next->GetTransform().Position().x;
    const float bx = GetTransform().Position().x;
    if (px - kHitHalfWidth < bx && bx < px + kHitHalfWidth) {
        ScoreManager* score = ScoreManager::Instance();
        // For a platform at x = 1, a hit needs the ball between 0.1 and 1.9 and Perfect needs it
        // between 0.65 and 1.35; the bounds themselves count as outside.
        if ((px - kHitHalfWidth) + kPerfectInset < bx && bx < (px + kHitHalfWidth) - kPerfectInset) {
            ++stats_.perfect;
            if (score) score->AddScore(ScoreType::Perfect);
            if (FXManager* fx = FXManager::Instance(GetWorld()))
                fx->SpawnFX(FxEnum::PerfectPoint,
                            next->GetTransform().Position() + Vector3{0, kPerfectEffectLift, 0},
                            &next->GetTransform(), 1.0f);
        } else {
            ++stats_.great;
            if (score) score->AddScore(ScoreType::Great);
        }
        if (next->IsPuffed)
            if (LevelConfig* level = LevelConfig::Instance()) level->ChangeColorStyle(true);
        ContactPlatform();
        return true;
    }
    if (next->PlatformType == PlatformType::Moved && WingsActive()) {
        ContactPlatform();  // a wing flight always catches a moved platform
        return true;
    }
    ++stats_.missed;
    if (WingsActive()) return false;  // the wing flight flies over it
    DisableYConstraint();
    if (Rigidbody* body = rb.Get()) body->SetVelocity({0, -kMissFallSpeed, 0});
    return false;
}

void PlayerMovement::SetPlatformMoved(Platform& platform) {
    StartRotation(kSpinSpeed);
    Transform& ball = GetTransform();
    Vector3 p = ball.Position();
    p.y = 0;
    ball.SetPosition(p);
    _movedPlatform = &platform;
    // As a child of the ball the platform stays under it and follows the steering while the track
    // scrolls on.
    platform.GetTransform().SetParent(&ball, true);
    const Platform* next = _nextPlatform.Get();
    const float speed = Speed();
    // With the next platform 8.5 units ahead and speed 8, the ride lasts (8.5 - 0.5) / 8 = 1 s. No
    // next platform or no speed gives 0, so the ride ends as soon as spinTime_ is above 0.
    _jumpTime = next && speed > 0 ? (next->GetTransform().Position().z - p.z - kRideEndGap) / speed : 0;
}

void PlayerMovement::SetSlide() {
    // For a slide with a trigger this is the trigger at its tail, so 12 units at speed 8 make a
    // roll of 1.5 s.
    const Platform* next = _nextPlatform.Get();
    const float speed = Speed();
    _jumpTime =
        next && speed > 0 ? (next->GetTransform().Position().z - GetTransform().Position().z) / speed : 0;
    StartRotation(kSpinSpeed);
    if (!WingsActive()) DisableYConstraint();  // gravity keeps it on the slide; steered off, it falls
}

void PlayerMovement::SetFinish() {
    StopMoves();
    ActiveYConstraint();
    StartRotation(0);
}

void PlayerMovement::StartRotation(float scaleRotation) {
    StopMoves();
    if (WingsActive()) scaleRotation = 0;
    BouncingTween(true);
    // A turn back to upright may still be running from TryDisableMovedPlatform and would fight the
    // spin over the same rotation.
    if (Transform* view = _viewT.Get())
        if (TweenEngine* tweens = TweenEngine::Of(GetWorld())) tweens->KillTweensOf(*view);
    _sideRotation = -_sideRotation;
    spinSpeed_ = scaleRotation;
    spinTime_ = 0;
    move_ = Move::Spin;
    moveStartFrame_ = Time().frameCount;
    // The first step spins without checking the end: the ride's or slide's duration is set right after.
    if (Transform* view = _viewT.Get())
        view->SetLocalEulerAngles(view->LocalEulerAngles() +
                                  Vector3{0, _sideRotation * spinSpeed_ * Time().deltaTime, 0});
    spinTime_ += RunDeltaTime() * _sequenceTimeScale;
}

bool PlayerMovement::RotationStep() {
    if (spinTime_ > _jumpTime) {
        move_ = Move::None;
        // The lock undoes the free fall that SetSlide allowed. The move is cleared before the
        // contact, so that the one ContactPlatform starts survives.
        ActiveYConstraint();
        ContactPlatform();  // the slide's end or the barrier starts the next jump
        return false;
    }
    // The spin itself goes on during a pause; only its progress stops.
    if (Transform* view = _viewT.Get())
        view->SetLocalEulerAngles(view->LocalEulerAngles() +
                                  Vector3{0, _sideRotation * spinSpeed_ * Time().deltaTime, 0});
    spinTime_ += RunDeltaTime() * _sequenceTimeScale;
    return true;
}

void PlayerMovement::TryDisableMovedPlatform() {
    if (Transform* view = _viewT.Get()) {
        // fmod keeps the sign, so -90 becomes 270 after the correction. An angle above 5 degrees
        // turns back over time, while a smaller one, such as 3, snaps upright at once.
        float y = std::fmod(view->LocalEulerAngles().y, 360.0f);
        if (y < 0) y += 360.0f;
        if (y > 5.0f)
            tweens::RotateLocalTo(*view, Vector3::Zero(), kUnspinSpeed).SetSpeedBased();
        else
            view->SetRotation(Quaternion::Identity());
    }
    if (Platform* moved = _movedPlatform.Get()) {
        LevelConfig* level = LevelConfig::Instance();
        // Back under the track, the platform scrolls away with it; left on the ball it would
        // follow the next jump.
        moved->GetTransform().SetParent(level ? &level->GetTransform() : nullptr, true);
    }
    _movedPlatform = nullptr;
}

void PlayerMovement::BouncingTween(bool isBouncing) {
    _bouncingTween.Kill();
    if (!isBouncing) return;
    _bouncingTween = TweenEngine::Install(GetWorld())
                         .Virtual(*this, 0.0f, kBounceSquash, kBounceHalfPeriod,
                                  [this](float v) { SetBlendShapes(v, kBounceStretch); })
                         .SetLoops(kEndlessLoops, LoopType::Yoyo)
                         .SetEase(Ease::InOutSine)
                         .Handle();
}

void PlayerMovement::ActiveWings() {
    TryDisableMovedPlatform();
    _wingsTime = kWingsSeconds;
    StopMoves();
    ActiveYConstraint();
    if (GameObject* wings = _wingsObject.Get()) wings->SetActive(true);
    tweens::MoveYTo(GetTransform(), kWingsHeight, kWingsRiseSeconds);
    SetBlendShapes(0, 0);
    wingsTween_.Kill();
    wingsTween_ = TweenEngine::Install(GetWorld())
                      .Virtual(*this, kWingsSeconds, 0.0f, kWingsSeconds,
                               [this](float v) {
                                   _wingsTime = v;
                                   Platform* next = _nextPlatform.Get();
                                   // The ball stands at world z 0, so a platform is judged once it
                                   // has come level or passed. A hit has already moved the chain
                                   // on inside CheckOnPlatform; after a miss it is moved on here,
                                   // or the same platform would be judged again on the next step.
                                   if (next && next->GetTransform().Position().z <= 0 && !CheckOnPlatform())
                                       _nextPlatform = next->NextPlatform();
                               })
                      .OnComplete([this] {
                          if (GameObject* wings = _wingsObject.Get()) wings->SetActive(false);
                          _wingsTime = 0;
                          // With a jump or spin in progress, that move decides what comes next;
                          // with none, nothing carries the ball any more and it is left to
                          // gravity.
                          if (move_ == Move::None) DisableYConstraint();
                      })
                      .Handle();
}

// ---- events ---------------------------------------------------------------------------------------

void PlayerMovement::OnLevelFinish() {
    StopMoves();
    _bouncingTween.Kill();
}

void PlayerMovement::OnFall() {
    pendingResume_.Kill();
    StopMoves();
    SetBlendShapes(0, 0);
}

void PlayerMovement::OnPause(bool isPause) {
    pendingResume_.Kill();
    if (isPause) {
        _sequenceTimeScale = 0;
        // The distance travelled: the track stands until the resume, so this is where the music goes
        // then, whichever of the scroll's restart and this resume runs first in that frame.
        if (LevelConfig* level = LevelConfig::Instance())
            pausedDistance_ = level->GetTransform().InverseTransformPoint({}).z;
        return;
    }
    pendingResume_ = TweenEngine::Install(GetWorld())
                         .DelayedCall(
                             *this, kResumeDelay,
                             [this] {
                                 // Spin progress and music come back together after the delay, and
                                 // a second pause within it cancels both.
                                 _sequenceTimeScale = 1;
                                 if (LevelConfig* level = LevelConfig::Instance()) {
                                     level->SetAudioSync(pausedDistance_);
                                     level->PlayAudio();
                                 }
                             },
                             true)
                         .Handle();
}

void PlayerMovement::OnRespawn() {
    pendingResume_.Kill();
    Platform* missed = _nextPlatform.Get();
    LevelConfig* level = LevelConfig::Instance();
    Transform& ball = GetTransform();
    if (missed) {
        ball.SetPosition({missed->GetTransform().Position().x, 0, 0});
        if (level) {
            // The track goes back to where the missed platform is under the ball, with the music there.
            Transform& root = level->GetTransform();
            // With the missed platform at z = -3 the track moves by +3 and brings it to 0, under
            // the ball. Its local z does not change with that shift, and so gives the music the
            // matching distance.
            root.SetPosition(root.Position() - Vector3{0, 0, missed->GetTransform().Position().z});
            level->SetAudioSync(missed->GetTransform().LocalPosition().z);
        }
    }
    ActiveYConstraint();
    pendingResume_ = TweenEngine::Install(GetWorld())
                         .DelayedCall(
                             *this, kResumeDelay,
                             [this] {
                                 // This contact moves the chain past the missed platform.
                                 // ActiveWings comes after it because it stops the jump or ride
                                 // the contact began and puts a moved platform back on the track;
                                 // in the other order that move would go on during the flight.
                                 ContactPlatform();
                                 if (LevelConfig* l = LevelConfig::Instance()) l->PlayAudio();
                                 ActiveWings();
                             },
                             true)
                         .Handle();
}

void PlayerMovement::OnChangeSkin(std::shared_ptr<const SkinSettings> skinSettings) {
    if (GameObject* old = _skinObject.Get()) GetWorld().Destroy(*old);
    // Both references are cleared before the early returns, so a change to no skin leaves
    // SetBlendShapes with nothing to write to.
    _skinObject = nullptr;
    _skinnedMeshRenderer = nullptr;
    if (!skinSettings || !_skinTemplates) return;
    TemplatePtr prefab = _skinTemplates(*skinSettings);
    if (!prefab) return;
    Transform* view = _viewT.Get();
    GameObject& skin = GetWorld().Spawn(prefab, view ? view : &GetTransform());
    _skinObject = &skin;
    _skinnedMeshRenderer = skin.FindInChildren<SkinnedMeshRenderer>(true);
}

// ---- helpers --------------------------------------------------------------------------------------

void PlayerMovement::ActiveYConstraint() {
    if (Rigidbody* body = rb.Get()) body->SetConstraints(kLocked);
}

void PlayerMovement::DisableYConstraint() {
    if (Rigidbody* body = rb.Get()) body->SetConstraints(kFallingFree);
}

void PlayerMovement::SetBlendShapes(float squashed, float stretched) {
    SkinnedMeshRenderer* skin = _skinnedMeshRenderer.Get();
    // A skin with fewer than two shapes is left as it is, since both indices are written together.
    if (!skin || skin->BlendShapeCount() < 2) return;
    skin->SetBlendShapeWeight(0, squashed);
    skin->SetBlendShapeWeight(1, stretched);
}

void PlayerMovement::Vibrate() {
    const GameManager* game = GameManager::Instance();
    if (game && game->Vibration())
        if (auto* haptics = GetWorld().Service<IHaptics>()) haptics->Vibrate();
}

float PlayerMovement::Speed() const {
    const LevelMovement* movement = _levelMovement.Get();
    return movement ? movement->Speed : 0.0f;
}

float PlayerMovement::RunDeltaTime() const {
    // The sb:: is needed, because the member's own name hides the free function here.
    return sb::RunDeltaTime(*this);
}

}  // namespace sb
