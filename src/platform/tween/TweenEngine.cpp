/*
 * Runs tweens from a pool, one pass per frame. Acquire moves a tween from the free list to
 * active_; Update walks that list in creation order, and Advance spends the delay, starts the
 * track, folds time into cycles and applies the eased value until Complete and Finish end the
 * tween. Ending a tween only marks it Done: Compact takes it off the list later and Recycle
 * returns it to the pool. busy_ counts the passes and callbacks in progress, and compaction waits
 * for zero, so OnUpdate and OnComplete may create or kill tweens while loops still hold indexes
 * and references.
 */
#include "platform/tween/TweenEngine.h"

#include <cmath>

#include "platform/core/Log.h"

namespace sb {
namespace {
// Ends (of delays and cycles) closer than this are reached: sums of float frame times drift.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenEngine::TweenEngine() : life_(new Lifeline()) {}

TweenEngine::~TweenEngine() {
    // Written before the release, because the lifeline may be gone once the engine gives up its
    // reference.
    life_->alive = false;
    Lifeline::Release(life_);
    // No callback runs from here on: tweens are released, not completed.
    ++busy_;
    for (Tween* t : active_) {
        Lifeline::Release(t->target_);
        t->target_ = nullptr;
        t->state_ = Tween::State::Free;
    }
    active_.clear();
}

// ---------------------------------------------------------------------------------------------------
// installing

TweenEngine& TweenEngine::Install(World& world) {
    if (TweenEngine* existing = world.Service<TweenEngine>()) return *existing;
    TweenEngine& engine = world.InstallService(std::make_unique<TweenEngine>());
    engine.world_ = &world;
    engine.lastPassFrame_ = world.Time().frameCount;
    // Both lambdas hold the engine by reference, so it must live as long as the world can still
    // call them. The early return above keeps them from being registered twice.
    world.AddSystem(FramePhase::AfterUpdate, [&engine](World& w, float dt) {
        engine.Update(dt, w.Time().unscaledDeltaTime, w.Time().frameCount);
    });
    world.AddCounterSource([&engine](EngineCounters& c) { c.liveTweens += engine.live_; });
    return engine;
}

TweenEngine* TweenEngine::Of(World& world) {
    return world.Service<TweenEngine>();
}

// ---------------------------------------------------------------------------------------------------
// pool

void TweenEngine::Grow() {
    auto block = std::make_unique<Tween[]>(kBlockSize);
    Tween* first = block.get();
    // Growing blocks_ moves only the owning pointers; the tweens keep their addresses, which the
    // lists and callers rely on.
    blocks_.push_back(std::move(block));
    const size_t capacity = blocks_.size() * kBlockSize;
    // None of the three lists can hold more tweens than the pool has, so with this capacity their
    // later push_backs do not allocate.
    free_.reserve(capacity);
    active_.reserve(capacity);
    finished_.reserve(capacity);
    // Pushed in reverse because Acquire pops from the back: a new block is handed out from its
    // first tween on.
    for (size_t i = kBlockSize; i-- > 0;)
        free_.push_back(first + i);
}

// Rounds up to whole blocks: Reserve(100) on an empty pool makes two blocks, room for 128.
void TweenEngine::Reserve(int count) {
    while (Capacity() < count)
        Grow();
}

Tween& TweenEngine::Acquire(const Object* target, float duration) {
    if (free_.empty()) Grow();
    Tween& t = *free_.back();
    free_.pop_back();
    if (!std::isfinite(duration)) {
        Log::Warning("TweenEngine: tween duration is not a finite number; using 0");
        duration = 0;
    }
    t.engine_ = this;
    t.target_ = target ? target->Life() : nullptr;
    Lifeline::Retain(t.target_);
    t.state_ = Tween::State::Live;
    t.paused_ = false;
    t.ignoreTimeScale_ = false;
    t.speedBased_ = false;
    t.started_ = false;
    // True when this frame's pass is still to come. Created in frame 8 with the last pass in frame
    // 7, the tween gets a first update without time; created after the pass of frame 8 has begun,
    // it is not flagged and gets the full step in frame 9.
    t.firstPassFree_ = world_ && world_->Time().frameCount != lastPassFrame_;
    t.completing_ = false;
    t.loopType_ = LoopType::Restart;
    t.ease_ = kDefaultEase;
    t.curve_ = nullptr;
    t.duration_ = duration > 0 ? duration : 0;
    t.delay_ = 0;
    t.loops_ = 1;
    t.delayElapsed_ = 0;
    t.elapsed_ = 0;
    t.completedCycles_ = 0;
    t.id_ = 0;
    active_.push_back(&t);
    ++live_;
    return t;
}

// The tween joins the free list last: destroying the track or callbacks can run destructors of
// captured objects, and a tween created there must not be given this half-cleared one.
void TweenEngine::Recycle(Tween& t) {
    Lifeline::Release(t.target_);
    t.target_ = nullptr;
    t.track_.Reset();
    t.onUpdate_.Reset();
    t.onComplete_.Reset();
    if (t.curve_) ReleaseCurve(t.curve_);
    t.curve_ = nullptr;
    if (++t.generation_ == 0) t.generation_ = 1;  // 0 never names a tween
    t.state_ = Tween::State::Free;
    free_.push_back(&t);
}

void TweenEngine::Compact() {
    needsCompaction_ = false;
    // A destructor run by Recycle may kill other tweens. With busy_ raised that cannot start a
    // second compaction, which would overwrite finished_ during the loop below.
    ++busy_;
    finished_.clear();
    size_t kept = 0;
    // Compacts in place and keeps creation order: with A live, B done and C live, active_ becomes
    // A, C and finished_ holds B.
    for (Tween* t : active_) {
        if (t->state_ == Tween::State::Done) {
            finished_.push_back(t);
        } else {
            active_[kept++] = t;
        }
    }
    active_.resize(kept);
    // Releasing runs the callbacks' destructors; the list is consistent again before any of them runs.
    for (Tween* t : finished_)
        Recycle(*t);
    finished_.clear();
    --busy_;
}

void TweenEngine::CompactIfIdle() {
    if (busy_ == 0 && needsCompaction_) Compact();
}

AnimationCurve* TweenEngine::AcquireCurve(const AnimationCurve& curve) {
    if (freeCurves_.empty()) {
        curves_.push_back(std::make_unique<AnimationCurve>(curve));
        // Leaves room for every pooled curve, so ReleaseCurve can push without allocating.
        freeCurves_.reserve(curves_.size());
        return curves_.back().get();
    }
    AnimationCurve* c = freeCurves_.back();
    freeCurves_.pop_back();
    *c = curve;  // reuses the pooled curve's key storage
    return c;
}

void TweenEngine::ReleaseCurve(AnimationCurve* curve) {
    freeCurves_.push_back(curve);
}

float TweenEngine::ClampElasticity(float e) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(e >= 0.0f)) return 0.0f;
    return e > 1.0f ? 1.0f : e;
}

// ---------------------------------------------------------------------------------------------------
// running

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime, int64_t frame) {
    // Set before the loop, so tweens created by callbacks during this pass count as made after it.
    lastPassFrame_ = frame;
    ++busy_;
    const size_t count = active_.size();  // tweens made during the pass wait for the next one
    // Walks by index because a callback may append to active_ and reallocate it; busy_ keeps it
    // from shrinking meanwhile.
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *active_[i];
        if (t.state_ != Tween::State::Live) continue;
        if (!TargetAlive(t)) {
            Drop(t);
            continue;
        }
        if (t.paused_) {
            // A pause uses up the free first update: resumed in a later frame, the tween advances
            // by the full step at once.
            t.firstPassFree_ = false;
            continue;
        }
        Advance(t, t.ignoreTimeScale_ ? unscaledDeltaTime : deltaTime);
    }
    --busy_;
    CompactIfIdle();
}

// The track must capture its start before Distance is asked. For a speed-based tween duration_
// holds the speed until now and becomes seconds here: distance 200 at speed 50 gives 4. No
// distance or no speed gives 0, which ends a finite tween at once.
void TweenEngine::Begin(Tween& t) {
    t.started_ = true;
    if (t.track_) t.track_->Begin();
    if (t.speedBased_) {
        const float speed = t.duration_;
        const float distance = t.track_ ? t.track_->Distance() : 0.0f;
        const float d = speed > 0 ? distance / speed : 0.0f;
        t.duration_ = std::isfinite(d) && d > 0 ? d : 0.0f;
    }
}

float TweenEngine::EaseOf(const Tween& t, float p) const {
    return t.curve_ ? t.curve_->Evaluate(p) : EvaluateEase(t.ease_, p);
}

void TweenEngine::ApplyAt(Tween& t, int cycle, double timeInCycle) {
    if (!t.track_) return;
    // A tween without duration counts as at the end of its cycle, whatever time is passed in.
    float p = t.duration_ > 0 ? static_cast<float>(timeInCycle / t.duration_) : 1.0f;
    if (p > 1.0f) p = 1.0f;
    if (t.loopType_ == LoopType::Yoyo && (cycle & 1)) p = 1.0f - p;  // the way back mirrors the way out
    t.track_->Apply(EaseOf(t, p));
}

// A Yoyo tween with two loops ends on cycle 1, the way back, and so at its start value; with three
// loops it ends at the end value. An endless tween uses cycle 0.
void TweenEngine::ApplyFinal(Tween& t) {
    const int lastCycle = t.loops_ < 0 ? 0 : t.loops_ - 1;
    ApplyAt(t, lastCycle, t.duration_);
}

void TweenEngine::CallUpdate(Tween& t) {
    if (!t.onUpdate_) return;
    // The callable lives inside the tween. Without this, a kill from the callback could compact,
    // recycle the tween and destroy the callable while it runs.
    ++busy_;
    t.onUpdate_();
    --busy_;
}

void TweenEngine::Advance(Tween& t, float dt) {
    if (t.firstPassFree_) {
        t.firstPassFree_ = false;
        dt = 0;
    }
    double step = dt > 0 ? dt : 0;
    if (!t.started_) {
        t.delayElapsed_ += step;
        if (t.delayElapsed_ + kTimeEpsilon < t.delay_) return;
        // Time beyond the delay goes to the first cycle: with a delay of 0.5 and steps of 0.3, the
        // second update starts the tween with 0.1 already played.
        step = t.delayElapsed_ > t.delay_ ? t.delayElapsed_ - t.delay_ : 0;
        Begin(t);
    }
    // Tested only after Begin, which may have just turned a speed into a duration.
    if (t.duration_ <= 0) {
        // Nothing to play: a finite tween ends at once; an endless one holds its end value until killed.
        if (t.loops_ < 0) {
            ApplyAt(t, 0, 0);
            CallUpdate(t);
            return;
        }
        Complete(t);
        return;
    }
    const double duration = t.duration_;
    t.elapsed_ += step;
    if (t.elapsed_ + kTimeEpsilon >= duration) {
        // A long step can finish several cycles. With duration 1, elapsed 2.3, one cycle done and
        // five loops, cycles is 2, the rest 0.3 and the new count 3.
        const double cycles = std::floor((t.elapsed_ + kTimeEpsilon) / duration);
        if (t.loops_ >= 0 && double(t.completedCycles_) + cycles >= double(t.loops_)) {
            Complete(t);
            return;
        }
        double rest = t.elapsed_ - cycles * duration;
        // The epsilon may count a cycle that is a hair short: 0.9999999 of 1 gives one cycle and a
        // rest just below zero.
        if (rest < 0 || !std::isfinite(rest)) rest = 0;
        if (rest >= duration) rest = std::fmod(rest, duration);
        t.elapsed_ = rest;
        if (t.loops_ < 0) {
            // An endless tween keeps only whether its cycle is odd, which is all Yoyo needs, so
            // the count cannot overflow.
            t.completedCycles_ = (t.completedCycles_ + static_cast<int>(std::fmod(cycles, 2.0))) & 1;
        } else {
            t.completedCycles_ += static_cast<int>(cycles);
        }
    }
    ApplyAt(t, t.completedCycles_, t.elapsed_);
    CallUpdate(t);
}

void TweenEngine::Complete(Tween& t) {
    // Makes a completing kill from the final OnUpdate return without effect instead of completing
    // again. A plain kill from there still drops the tween, and OnComplete is then skipped.
    t.completing_ = true;
    ApplyFinal(t);
    CallUpdate(t);
    if (t.state_ == Tween::State::Live) Finish(t);  // OnUpdate may have killed it
}

void TweenEngine::Finish(Tween& t) {
    t.state_ = Tween::State::Done;  // before the callback: completion runs once
    --live_;
    needsCompaction_ = true;
    if (!t.onComplete_) return;
    ++busy_;
    t.onComplete_();
    --busy_;
}

// Callbacks and track stay intact until compaction, since the tween may be dropped from inside its
// own callback.
void TweenEngine::Drop(Tween& t) {
    t.state_ = Tween::State::Done;
    --live_;
    needsCompaction_ = true;
}

void TweenEngine::Kill(Tween& t, bool complete) {
    if (t.state_ != Tween::State::Live) return;
    if (!complete || !TargetAlive(t)) {
        Drop(t);
        return;
    }
    if (t.completing_) return;  // asked from its own final update: it is completing already
    // Killed during its delay, the tween has neither captured its start nor converted a speed, and
    // the final value may need both.
    if (!t.started_) Begin(t);
    Complete(t);
}

void TweenEngine::KillOne(Tween& t, bool complete) {
    Kill(t, complete);
    CompactIfIdle();
}

// ---------------------------------------------------------------------------------------------------
// killing and querying

template <class Match>
int TweenEngine::KillWhere(Match match, bool complete) {
    int killed = 0;
    ++busy_;
    // The count is fixed up front, so tweens created by completion callbacks survive this call.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *active_[i];
        if (t.state_ == Tween::State::Live && match(t)) {
            if (!TargetAlive(t)) {
                Drop(t);
                continue;
            }
            Kill(t, complete);
            ++killed;
        }
    }
    --busy_;
    CompactIfIdle();
    return killed;
}

int TweenEngine::KillTweensOf(const Object& target, bool complete) {
    const Lifeline* life = target.Life();
    // Compares lifeline addresses. The tween retains its lifeline, so the address cannot pass to
    // another object meanwhile.
    return KillWhere([life](const Tween& t) { return t.target_ == life; }, complete);
}

int TweenEngine::KillById(uint64_t id, bool complete) {
    // Zero is the id Acquire gives, so it would match every tween without an id of its own.
    if (id == 0) return 0;
    return KillWhere([id](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    ++busy_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *active_[i];
        if (t.state_ == Tween::State::Live) {
            if (!TargetAlive(t)) {  // its target is gone: dropped, not counted
                Drop(t);
                continue;
            }
            Kill(t, complete);
            ++killed;
        }
    }
    --busy_;
    CompactIfIdle();
    return killed;
}

int TweenEngine::PauseTweensOf(const Object& target) {
    int n = 0;
    for (Tween* t : active_)
        if (t->state_ == Tween::State::Live && t->target_ == target.Life()) {
            t->paused_ = true;
            ++n;
        }
    return n;
}

int TweenEngine::PlayTweensOf(const Object& target) {
    int n = 0;
    for (Tween* t : active_)
        if (t->state_ == Tween::State::Live && t->target_ == target.Life()) {
            t->paused_ = false;
            ++n;
        }
    return n;
}

// Done tweens awaiting compaction do not count: asked from the OnComplete of a target's last
// tween, this is already false.
bool TweenEngine::IsTweening(const Object& target) const {
    for (const Tween* t : active_)
        if (t->state_ == Tween::State::Live && t->target_ == target.Life()) return true;
    return false;
}

}  // namespace sb
