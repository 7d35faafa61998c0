// The tween engine of a World: creates, runs and kills tweens of any value and delayed calls, once per
// frame on the main thread. Installed as a world service; its update is the FramePhase::AfterUpdate
// system, so it runs after every component's Update and before sequences and delayed calls.
//
// Main thread only.
// Contents: installing | creating tweens | delayed calls | killing and querying | diagnostics
//
// Lifetime. Every tween has a target (an Object: GameObject, Transform or Component). When the target
// is destroyed the tween is killed silently: no setter and no callback runs after that. Getters,
// setters and callbacks may therefore hold the target by pointer; anything else they reach must live
// at least as long as the target (make the component that owns the callbacks the target, or a child
// of it).
//
// Update order, each frame: tweens in creation order. A tween starts counting time when it is created:
// one created earlier in the same frame (in an Update) gets a first update that adds no time (it
// applies its start value, or finishes at once if its duration is 0); one created after the update
// pass (in a LateUpdate, a sequence, a delayed call, a scene build or a tween's own callback) is first
// updated in the next frame's pass. A tween's update applies the value, then calls OnUpdate, then (at
// the end) OnComplete. Killed tweens leave the list at the end of the pass.
//
// Time. Tweens advance on game time (FrameTime::deltaTime) unless SetIgnoreTimeScale is set (then on
// unscaled time). Delays and cycles carry their leftover time over, so a 0.5 s delay followed by a
// 1 s tween ends exactly 1.5 s after creation; ends within a microsecond count as reached.
//
// Memory. Tweens live in a pool that grows in blocks and is reused; once it has grown to the number
// of tweens alive at once, creating a tween allocates nothing, provided its getter/setter pair fits
// kTweenTrackSize bytes, its callbacks kTweenCallbackSize bytes each, and curve eases have been used
// before (curves are copied into a pool too). Running tweens never allocate.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace sb {

class TweenEngine final : public EngineService {
public:
    TweenEngine();
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // ---- installing ----
    // The world's engine, installed (service, AfterUpdate system, liveTweens counter) on first use.
    static TweenEngine& Install(World& world);
    // The world's engine, or nullptr when none is installed.
    static TweenEngine* Of(World& world);

    // ---- creating tweens ----
    // Tweens the value read by `get` and written by `set` (T get(), void set(T)) from its value at the
    // start to `end` over `duration` seconds.
    template <class T, class Get, class Set>
    Tween& To(const Object& target, Get get, Set set, T end, float duration) {
        Tween& t = Acquire(&target, duration);
        t.track_.template Emplace<ValueTrack<T, Get, Set>>(std::move(get), std::move(set), end);
        return t;
    }
    // The same with a fixed start: the target jumps to `start` now and tweens to `end`.
    template <class T, class Get, class Set>
    Tween& FromTo(const Object& target, Get get, Set set, T start, T end, float duration) {
        Tween& t = Acquire(&target, duration);
        auto& track =
            t.track_.template Emplace<ValueTrack<T, Get, Set>>(std::move(get), std::move(set), start, end);
        track.Apply(0.0f);
        return t;
    }
    // A value that exists only in the callback: `onValue(T)` receives every value from `start` to `end`
    // (the first at the tween's start). `owner` bounds the callback's life.
    template <class T, class Fn>
    Tween& Virtual(const Object& owner, T start, T end, float duration, Fn onValue) {
        Tween& t = Acquire(&owner, duration);
        t.track_.template Emplace<VirtualTrack<T, Fn>>(start, end, std::move(onValue));
        return t;
    }
    // Shakes the value around its resting value (read at the start) by `strength`, in `vibrato` swings
    // decaying to nothing; it ends exactly where it started. `elasticity` 0..1: how far it swings past
    // the rest the other way. Linear ease unless another is set.
    template <class T, class Get, class Set>
    Tween& Punch(const Object& target, Get get, Set set, T strength, float duration, int vibrato = 10,
                 float elasticity = 1.0f) {
        Tween& t = Acquire(&target, duration);
        t.track_.template Emplace<PunchTrack<T, Get, Set>>(
            std::move(get), std::move(set), strength, ClampVibrato(vibrato), ClampElasticity(elasticity));
        t.ease_ = Ease::Linear;
        return t;
    }
    // A tween driving a track type of one's own (TrackType derives TweenTrack), built from `args`.
    template <class TrackType, class... A>
    Tween& Drive(const Object& target, float duration, A&&... args) {
        Tween& t = Acquire(&target, duration);
        t.track_.template Emplace<TrackType>(std::forward<A>(args)...);
        return t;
    }

    // ---- delayed calls ----
    // Calls `fn` after `seconds` (game time, or real time when ignoreTimeScale). A tween without a
    // value: it can be paused and killed like one (Kill(true) calls it at once). Prefer the owned form.
    template <class F>
    Tween& DelayedCall(float seconds, F&& fn, bool ignoreTimeScale = false) {
        return SetUpCall(Acquire(nullptr, 0.0f), seconds, std::forward<F>(fn), ignoreTimeScale);
    }
    // The same, dropped without a call if `owner` is destroyed first (and killed by KillTweensOf(owner)).
    template <class F>
    Tween& DelayedCall(const Object& owner, float seconds, F&& fn, bool ignoreTimeScale = false) {
        return SetUpCall(Acquire(&owner, 0.0f), seconds, std::forward<F>(fn), ignoreTimeScale);
    }

    // ---- killing and querying ----
    // Kills every tween and delayed call whose target is `target` (see TweenHandle::Kill for
    // `complete`). Returns how many were killed.
    int KillTweensOf(const Object& target, bool complete = false);
    // Kills every tween with this id (SetId). Returns how many.
    int KillById(uint64_t id, bool complete = false);
    // Kills every tween and delayed call; with complete = true each first completes, in creation order.
    int KillAll(bool complete = false);
    // Kills everything without completing anything; the engine stays usable (a new scene starts clean).
    void Clear() { KillAll(false); }
    // Pauses / resumes every tween of a target.
    int PauseTweensOf(const Object& target);
    int PlayTweensOf(const Object& target);
    // True while a tween or delayed call of `target` is active.
    bool IsTweening(const Object& target) const;

    // ---- diagnostics ----
    // Tweens and delayed calls alive (playing, paused or waiting for their delay).
    int LiveCount() const { return live_; }
    // Tweens the pool holds room for (alive or free).
    int Capacity() const { return static_cast<int>(blocks_.size() * kBlockSize); }
    // Grows the pool to hold at least `count` tweens without further allocation.
    void Reserve(int count);

    // One update pass; the installed AfterUpdate system calls it with the frame's times.
    void Update(float deltaTime, float unscaledDeltaTime, int64_t frame);

private:
    friend class Tween;
    friend class TweenHandle;
    static constexpr size_t kBlockSize = 64;

    Tween& Acquire(const Object* target, float duration);
    template <class F>
    Tween& SetUpCall(Tween& t, float seconds, F&& fn, bool ignoreTimeScale) {
        t.SetDelay(seconds);
        t.ignoreTimeScale_ = ignoreTimeScale;
        t.onComplete_.Set(std::forward<F>(fn));
        return t;
    }
    static int ClampVibrato(int v) { return v < 1 ? 1 : (v > 1000 ? 1000 : v); }
    static float ClampElasticity(float e);
    void Grow();
    void Advance(Tween& t, float dt);
    void Begin(Tween& t);
    void ApplyAt(Tween& t, int cycle, double timeInCycle);
    void ApplyFinal(Tween& t);
    void Complete(Tween& t);  // final value, OnUpdate, then Finish
    void Finish(Tween& t);    // state Done, OnComplete
    void Drop(Tween& t);      // kills silently: state Done
    void Kill(Tween& t, bool complete);
    void KillOne(Tween& t, bool complete);  // Kill, then compaction when nothing runs
    void CallUpdate(Tween& t);
    float EaseOf(const Tween& t, float p) const;
    bool TargetAlive(const Tween& t) const { return !t.target_ || t.target_->alive; }
    void Recycle(Tween& t);
    void Compact();
    void CompactIfIdle();
    // Kills every live tween that `match` selects (a dead target's tween is dropped silently instead).
    template <class Match>
    int KillWhere(Match match, bool complete);
    AnimationCurve* AcquireCurve(const AnimationCurve& curve);
    void ReleaseCurve(AnimationCurve* curve);

    Lifeline* life_;  // handles watch it; dead once the engine is destroyed
    std::vector<std::unique_ptr<Tween[]>> blocks_;
    std::vector<Tween*> free_;
    std::vector<Tween*> active_;                           // creation order
    std::vector<Tween*> finished_;                         // compaction scratch
    std::vector<std::unique_ptr<AnimationCurve>> curves_;  // every pooled curve
    std::vector<AnimationCurve*> freeCurves_;
    int live_ = 0;
    int busy_ = 0;  // > 0 while an update pass or a callback runs: killed tweens stay until compaction
    bool needsCompaction_ = false;
    int64_t lastPassFrame_ = 0;
    World* world_ = nullptr;  // set by Install: the world that owns this engine (frame number at creation)
};

}  // namespace sb
