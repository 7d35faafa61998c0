/*
 * Builds the tables that an animator plays from. The add calls check and tidy their input, so
 * stored transitions name states that exist and stored lengths are positive and finite. States
 * must be added before the tracks and transitions that refer to them by index. Indices stay valid
 * because states are only appended.
 */
#include "platform/ui/AnimatorController.h"

#include <cmath>

#include "platform/core/Log.h"

namespace sb {

int AnimatorController::AddState(std::string name, float length, bool loop) {
    // The negated test also catches NaN, which fails every ordered comparison; infinity needs the
    // separate check.
    if (!(length > 0) || !std::isfinite(length)) length = 1.0f / 60.0f;
    states_.push_back(AnimatorState{std::move(name), length, loop, {}});
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::AddTrack(int state, MotionTarget target, AnimationCurve curve,
                                  bool relativeToEntry) {
    if (state < 0 || state >= StateCount()) {
        Log::Warning("AnimatorController: no state " + std::to_string(state) + " for a motion track");
        return;
    }
    states_[static_cast<size_t>(state)].tracks.push_back({target, std::move(curve), relativeToEntry});
}

bool AnimatorController::AddTransition(AnimatorTransition t) {
    // The any-state marker is -1, so it has to be accepted before the range test, which would
    // reject it.
    const bool fromOk = t.from == AnimatorTransition::kAnyState || (t.from >= 0 && t.from < StateCount());
    if (!fromOk || t.to < 0 || t.to >= StateCount()) {
        Log::Warning("AnimatorController: transition between unknown states " + std::to_string(t.from) +
                     " -> " + std::to_string(t.to));
        return false;
    }
    if (t.trigger.empty() && !t.hasExitTime) {
        Log::Warning("AnimatorController: a transition needs a trigger or an exit time");
        return false;
    }
    // Negative and NaN durations both become 0, an instant change.
    if (!(t.duration > 0)) t.duration = 0;
    if (!std::isfinite(t.exitTime)) t.exitTime = 1;
    transitions_.push_back(std::move(t));
    return true;
}

bool AnimatorController::AddTriggerTransition(int from, int to, std::string trigger, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = std::move(trigger);
    t.duration = duration;
    return AddTransition(std::move(t));
}

// The trigger stays empty, which AddTransition accepts only because the exit-time flag is set
// here.
bool AnimatorController::AddExitTransition(int from, int to, float exitTime, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = exitTime;
    t.duration = duration;
    return AddTransition(std::move(t));
}

void AnimatorController::SetDefaultState(int state) {
    if (state >= 0 && state < StateCount()) default_ = state;
}

// Names are not checked for duplicates when added, so the earliest state with the name wins.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace sb
