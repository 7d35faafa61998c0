// One tween (or delayed call) of the tween engine, and the weak handle that names it.
//
// A Tween is pooled and owned by its TweenEngine. The reference the engine's To/Punch/DelayedCall
// return is for setting the tween up in the same statement (the chainable setters below); to reach a
// tween later keep a TweenHandle, which turns inert once the tween has finished or been killed, and even
// once the engine itself is gone.
#pragma once
#include <cstdint>
#include <utility>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineBox.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenTrack.h"

namespace sb {

class TweenEngine;
class TweenHandle;

// What a looping tween does at the end of each cycle: start over, or play back the other way.
enum class LoopType { Restart, Yoyo };

// Loop count meaning "until killed".
inline constexpr int kEndlessLoops = -1;

// Inline space for a tween's track: enough for a getter and a setter capturing a pointer or two.
inline constexpr std::size_t kTweenTrackSize = 112;

class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- set-up (chainable; meant right after creation, before the tween starts) ----
    // The ease of the progress; a tween given none uses kDefaultEase (OutQuad).
    Tween& SetEase(Ease ease);
    // Progress eased by a curve over time 0..1 (the curve is copied into the engine's curve pool).
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds to wait before starting (the start value is read when the wait ends). Negative = 0.
    Tween& SetDelay(float seconds);
    // Play `count` cycles (kEndlessLoops or any negative: until killed; 0 counts as 1).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // From-tween: the target jumps to the end value given at creation now, and tweens back to the
    // value it had. Logs a warning and changes nothing for a tween without a value (delayed calls,
    // punches, rotations about an axis).
    Tween& From();
    // Advance on real (unscaled) time instead of game time.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Treat the duration given at creation as a speed (units of the value per second): the duration
    // becomes distance / speed when the tween starts. A speed of 0 or less finishes at once.
    Tween& SetSpeedBased(bool speedBased = true);
    // A caller-chosen id (KillById). 0 means none.
    Tween& SetId(uint64_t id);
    // Called after every update that changed the value, also the last one. Replaces any earlier one.
    template <class F>
    Tween& OnUpdate(F&& fn) {
        onUpdate_.Set(std::forward<F>(fn));
        return *this;
    }
    // Called once when the tween completes (at its natural end or by Kill(true)); never for a tween
    // killed without completing or whose target was destroyed. Replaces any earlier one.
    template <class F>
    Tween& OnComplete(F&& fn) {
        onComplete_.Set(std::forward<F>(fn));
        return *this;
    }

    // A weak handle to this tween.
    TweenHandle Handle() const;
    operator TweenHandle() const;

    // ---- reading ----
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    uint64_t Id() const { return id_; }

private:
    friend class TweenEngine;
    friend class TweenHandle;
    enum class State : uint8_t { Free, Live, Done };

    TweenEngine* engine_ = nullptr;
    Lifeline* target_ = nullptr;  // retained; null for an unowned delayed call
    uint32_t generation_ = 1;
    State state_ = State::Free;
    bool paused_ = false;
    bool ignoreTimeScale_ = false;
    bool speedBased_ = false;
    bool started_ = false;        // the delay is over and the track has begun
    bool firstPassFree_ = false;  // created earlier this frame: its first update adds no time
    bool completing_ = false;     // applying its final value: a nested Kill(true) does nothing
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    AnimationCurve* curve_ = nullptr;  // pooled by the engine; overrides ease_
    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;  // < 0: endless
    double delayElapsed_ = 0;
    double elapsed_ = 0;       // within the current cycle
    int completedCycles_ = 0;  // endless tweens keep only the parity
    uint64_t id_ = 0;
    InlineBox<TweenTrack, kTweenTrackSize> track_;
    TweenCallback onUpdate_;
    TweenCallback onComplete_;
};

// Weak handle to a tween: empty by default; every call on a dead or finished tween (or after the
// engine is gone) does nothing. Copies name the same tween.
class TweenHandle {
public:
    TweenHandle() = default;
    ~TweenHandle();
    TweenHandle(const TweenHandle& o);
    TweenHandle(TweenHandle&& o) noexcept;
    TweenHandle& operator=(const TweenHandle& o);
    TweenHandle& operator=(TweenHandle&& o) noexcept;

    // Ends the tween. With complete = true it first jumps to its final value and runs its update and
    // completion callbacks (as if it had reached its end); otherwise it stops where it is, silently.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // The tween exists and has neither finished nor been killed (paused tweens are active).
    bool IsActive() const;
    bool IsPlaying() const;
    // Forgets the tween (the tween itself goes on).
    void Reset();

private:
    friend class Tween;
    TweenHandle(Lifeline* engineLife, Tween* tween, uint32_t generation);
    Tween* Live() const;

    Lifeline* engineLife_ = nullptr;  // retained; reads dead once the engine is destroyed
    Tween* tween_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace sb
