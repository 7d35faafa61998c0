// What a tween drives: a track reads the start value from its target when the tween starts, and writes
// the value for a given eased progress on every update. The engine calls a track only while the
// tween's target is alive, so a track's getter and setter may hold the target by pointer.
//
// ValueTrack (getter/setter between a start and an end), VirtualTrack (a value that only exists in a
// callback) and PunchTrack (a decaying wave around the resting value) cover the generic tweens; a
// shortcut with its own interpolation (rotations) derives its own track.
#pragma once
#include <utility>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTraits.h"

namespace sb {

class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // The tween starts playing (after its delay): capture the start value unless it is fixed.
    virtual void Begin() = 0;
    // Write the value for eased progress p (0 = start, 1 = end; eases may overshoot both ways).
    virtual void Apply(float p) = 0;
    // Start-to-end distance in the track's own units (speed-based tweens); valid after Begin.
    virtual float Distance() const { return 0.0f; }
    // Make this a from-tween: the end value becomes the start, the current value the end, and the
    // target jumps to the start now. Returns false when the track has no such form.
    virtual bool MakeFrom() { return false; }
};

template <class T, class Get, class Set>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(Get get, Set set, T end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    ValueTrack(Get get, Set set, T start, T end)
        : get_(std::move(get)), set_(std::move(set)), start_(start), end_(end), fixedStart_(true) {}

    void Begin() override {
        if (!fixedStart_) start_ = get_();
    }
    void Apply(float p) override { set_(TweenTraits<T>::Lerp(start_, end_, p)); }
    float Distance() const override { return TweenTraits<T>::Distance(start_, end_); }
    bool MakeFrom() override {
        T current = get_();
        start_ = end_;
        end_ = current;
        fixedStart_ = true;
        set_(start_);
        return true;
    }

private:
    Get get_;
    Set set_;
    T start_{};
    T end_;
    bool fixedStart_ = false;
};

template <class T, class Fn>
class VirtualTrack final : public TweenTrack {
public:
    VirtualTrack(T start, T end, Fn fn) : start_(start), end_(end), fn_(std::move(fn)) {}
    void Begin() override {}
    void Apply(float p) override { fn_(TweenTraits<T>::Lerp(start_, end_, p)); }
    float Distance() const override { return TweenTraits<T>::Distance(start_, end_); }
    bool MakeFrom() override {
        std::swap(start_, end_);
        fn_(start_);
        return true;
    }

private:
    T start_;
    T end_;
    Fn fn_;
};

template <class T, class Get, class Set>
class PunchTrack final : public TweenTrack {
public:
    PunchTrack(Get get, Set set, T strength, int vibrato, float elasticity)
        : get_(std::move(get)),
          set_(std::move(set)),
          strength_(strength),
          vibrato_(vibrato),
          elasticity_(elasticity) {}
    void Begin() override { rest_ = get_(); }
    void Apply(float p) override { set_(rest_ + strength_ * PunchWave(p, vibrato_, elasticity_)); }

private:
    Get get_;
    Set set_;
    T strength_;
    T rest_{};
    int vibrato_;
    float elasticity_;
};

}  // namespace sb
