// A behaviour attached to one state of an animator: told when the state is entered, on every step while
// it plays (with its normalised time: 1.0 = one full play, growing past 1 as it keeps playing) and when
// it is left, each time with the animator that calls it.
#pragma once
#include <string_view>

namespace sb {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    int index = -1;
    float normalizedTime = 0;
    float length = 1;  // seconds
    bool loop = false;
};

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

}  // namespace sb
