/*
 * Holds the chainable set-up of a tween and the weak handle that reaches it later. The setters
 * mostly store fields for the engine to use, while From() moves the target at once. A handle keeps
 * the engine's lifeline, the tween's address and its generation. Each handle operation on the
 * tween first goes through Live(), which checks all three, so a stale handle does nothing.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"

namespace sb {

// ---------------------------------------------------------------------------------------------------
// set-up

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // A curve overrides ease_, so it has to go back to the pool for the new ease to take effect.
    if (curve_) {
        engine_->ReleaseCurve(curve_);
        curve_ = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // A tween that is no longer live must not take a curve from the pool.
    if (state_ != State::Live) return *this;
    if (curve_) {
        *curve_ = curve;
    } else {
        curve_ = engine_->AcquireCurve(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("Tween::SetDelay: delay is not a finite number; using 0");
        seconds = 0;
    }
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Stores -5 as kEndlessLoops, 0 as 1 and 3 as 3.
    loops_ = count < 0 ? kEndlessLoops : (count == 0 ? 1 : count);
    loopType_ = type;
    return *this;
}

Tween& Tween::From() {
    // Once started, the track has already read its start value, so a swap would come too late. The
    // target must be alive because MakeFrom() reads and writes it.
    if (state_ != State::Live || started_ || !engine_->TargetAlive(*this)) {
        Log::Warning("Tween::From: the tween has already started or ended; nothing changed");
        return *this;
    }
    if (!track_ || !track_->MakeFrom())
        Log::Warning("Tween::From: this tween has no value to play from; nothing changed");
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    return *this;
}

Tween& Tween::SetId(uint64_t id) {
    id_ = id;
    return *this;
}

TweenHandle Tween::Handle() const {
    if (state_ != State::Live) return {};
    // The const_cast is needed because a handle obtained from a const tween can still pause or
    // kill it.
    return TweenHandle(engine_->life_, const_cast<Tween*>(this), generation_);
}

Tween::operator TweenHandle() const {
    return Handle();
}

// ---------------------------------------------------------------------------------------------------
// handle

TweenHandle::TweenHandle(Lifeline* engineLife, Tween* tween, uint32_t generation)
    : engineLife_(engineLife), tween_(tween), generation_(generation) {
    Lifeline::Retain(engineLife_);
}

TweenHandle::~TweenHandle() {
    Lifeline::Release(engineLife_);
}

TweenHandle::TweenHandle(const TweenHandle& o)
    : engineLife_(o.engineLife_), tween_(o.tween_), generation_(o.generation_) {
    Lifeline::Retain(engineLife_);
}

// Takes over the source's reference, so no Retain is needed, and leaves the source empty so that
// it cannot release that reference too.
TweenHandle::TweenHandle(TweenHandle&& o) noexcept
    : engineLife_(std::exchange(o.engineLife_, nullptr)),
      tween_(std::exchange(o.tween_, nullptr)),
      generation_(std::exchange(o.generation_, 0)) {}

TweenHandle& TweenHandle::operator=(const TweenHandle& o) {
    if (this != &o) {
        // Retains before releasing, so a lifeline shared by both handles does not lose a reference
        // in between.
        Lifeline::Retain(o.engineLife_);
        Lifeline::Release(engineLife_);
        engineLife_ = o.engineLife_;
        tween_ = o.tween_;
        generation_ = o.generation_;
    }
    return *this;
}

TweenHandle& TweenHandle::operator=(TweenHandle&& o) noexcept {
    if (this != &o) {
        Lifeline::Release(engineLife_);
        engineLife_ = std::exchange(o.engineLife_, nullptr);
        tween_ = std::exchange(o.tween_, nullptr);
        generation_ = std::exchange(o.generation_, 0);
    }
    return *this;
}

Tween* TweenHandle::Live() const {
    // The engine owns the tween's memory, so its lifeline must be checked before tween_ is
    // dereferenced.
    if (!engineLife_ || !engineLife_->alive || !tween_) return nullptr;
    // Tweens are pooled, so the address alone proves nothing: a handle made at generation 4 is
    // inert once the tween reads 5.
    if (tween_->generation_ != generation_ || tween_->state_ != Tween::State::Live) return nullptr;
    return tween_;
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Live()) t->engine_->KillOne(*t, complete);
}

void TweenHandle::Pause() {
    if (Tween* t = Live()) t->paused_ = true;
}

void TweenHandle::Play() {
    if (Tween* t = Live()) t->paused_ = false;
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Live();
    // Looks only at the pause flag, so a tween still waiting out its delay counts as playing.
    return t && !t->paused_;
}

void TweenHandle::Reset() {
    Lifeline::Release(engineLife_);
    engineLife_ = nullptr;
    tween_ = nullptr;
    generation_ = 0;
}

}  // namespace sb
