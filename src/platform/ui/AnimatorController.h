// The shared description of an animator's state machine: named states (a length in seconds for one
// full play, looping or not, and motion tracks that animate the animated object's group alpha, uniform
// scale or anchored position over the state's time), the default state, and transitions between states
// taken on a named trigger and/or once a state has played to an exit time, instantly or blended over a
// duration. Built once (usually by a template), then shared read-only by every animator that uses it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationCurve.h"

namespace sb {

enum class MotionTarget { GroupAlpha, Scale, AnchoredX, AnchoredY };

struct MotionTrack {
    MotionTarget target = MotionTarget::GroupAlpha;
    AnimationCurve curve;  // value over seconds since the state was entered
    // The curve multiplies the value the target had when the state was entered (a fade-out that starts
    // from wherever an interrupted fade-in got to), instead of being the value itself.
    bool relativeToEntry = false;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one full play (normalised time 1.0)
    bool loop = false;
    std::vector<MotionTrack> tracks;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::string trigger;       // empty: no trigger needed
    bool hasExitTime = false;  // wait until the state's normalised time reaches exitTime
    float exitTime = 1;
    float duration = 0;                // seconds of blending; 0: instant
    bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
public:
    // Adds a state and returns its index; the first state added is the default. A length that is not
    // above 0 becomes 1/60 s.
    int AddState(std::string name, float length, bool loop = false);
    void AddTrack(int state, MotionTarget target, AnimationCurve curve, bool relativeToEntry = false);
    // Adds a transition; returns false (and logs) when a state index is out of range or it has neither
    // a trigger nor an exit time.
    bool AddTransition(AnimatorTransition t);
    bool AddTriggerTransition(int from, int to, std::string trigger, float duration = 0);
    bool AddExitTransition(int from, int to, float exitTime = 1, float duration = 0);

    void SetDefaultState(int state);
    int DefaultState() const { return default_; }
    // Index of the state with that name, or -1.
    int FindState(std::string_view name) const;
    int StateCount() const { return static_cast<int>(states_.size()); }
    const AnimatorState& State(int index) const { return states_[static_cast<size_t>(index)]; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int default_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace sb
