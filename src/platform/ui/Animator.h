// An animator: runs an AnimatorController's state machine for its object, once a frame in the late
// systems (scaled time), while it is enabled. Triggers fired by name stay set until a transition uses
// them (or they are reset). Enabling the animator starts it over from the default state (entered on its
// next step) with no trigger set.
//
// One step: (1) advance the state's time (and the blend of a transition in progress); (2) apply the
// motion tracks; (3) OnStateUpdate of the current state's behaviours (and of the next state's during a
// blend); (4) a finished blend leaves the old state (OnStateExit); (5) otherwise the first transition,
// in the order they were added, whose trigger is set and whose exit time is reached starts: an instant
// one calls OnStateExit of the old state and then OnStateEnter of the new; a blended one enters the new
// state now and leaves the old one when the blend ends.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/StateBehaviour.h"

namespace sb {

class Animator final : public Component {
public:
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return controller_; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Attaches a behaviour to the state of that name (owned by this animator). Returns it.
    template <class T, class... A>
    T& AddBehaviour(std::string_view state, A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *b;
        Attach(state, std::move(b));
        return ref;
    }
    // Every attached behaviour of type T, in the order attached (appended to `out`).
    template <class T>
    void GetBehaviours(std::vector<T*>& out) const {
        for (const auto& s : behaviours_)
            if (auto* t = dynamic_cast<T*>(s.behaviour.get())) out.push_back(t);
    }

    // The state playing now (index -1 before the first step after enabling).
    AnimatorStateInfo CurrentStateInfo() const;
    bool IsInTransition() const { return next_ >= 0; }

    // One step of `dt` seconds (the animator system calls it; tests may too).
    void Step(float dt);

    std::string_view TypeName() const override { return "Animator"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        std::string state;
        int index = -1;
        std::unique_ptr<StateBehaviour> behaviour;
    };
    enum class Call { Enter, Update, Exit };
    void Attach(std::string_view state, std::unique_ptr<StateBehaviour> b);
    void Resolve();
    AnimatorStateInfo Info(int state, float time) const;
    // Returns false when the animator stopped (disabled, deactivated, destroyed) during the calls.
    bool Notify(Call call, int state, float time);
    void ApplyTracks();
    // The current values of the four motion targets (for tracks relative to a state's entry).
    void CaptureEntry(float (&out)[4]);
    bool StartTransition(const AnimatorTransition& t);

    AnimatorControllerPtr controller_;
    std::vector<Slot> behaviours_;
    std::vector<std::string> triggers_;
    int current_ = -1;
    float time_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float blend_ = 0;
    float blendDuration_ = 0;
    float entry_[4] = {1, 1, 0, 0};
    float nextEntry_[4] = {1, 1, 0, 0};
};

// Steps every enabled animator of a world once a frame (FramePhase::Late, scaled time).
class AnimatorSystem final : public EngineService {
public:
    explicit AnimatorSystem(World& world);
    static AnimatorSystem& Of(World& world);
    void Add(Animator& a);
    void Remove(Animator& a);
    void StepAll(float dt);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> stepping_;
};

}  // namespace sb
