/*
 * Plays the states of an animator controller on a game object. Each step advances the state
 * clocks, writes the motion curves to group alpha, scale and anchored position, notifies the
 * attached behaviours and then starts at most one transition. During a timed transition current_
 * and next_ play side by side until the blend ends and next_ takes over. Behaviours may disable or
 * destroy the animator or change its controller, so Notify reports whether the step may go on.
 * AnimatorSystem keeps the enabled animators of a world and steps them in the Late phase.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace sb {

// Enters no state itself: current_ at -1 makes the next Step enter the default state. The old
// state gets no exit call, and triggers already set stay set.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    current_ = -1;
    next_ = -1;
    Resolve();
}

// A trigger is a flag, not a count: setting it twice before a transition uses it has the effect of
// once.
void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// May be called before a controller is set; the slot then keeps index -1 until SetController
// resolves the names again.
void Animator::Attach(std::string_view state, std::unique_ptr<StateBehaviour> b) {
    behaviours_.push_back(Slot{std::string(state), -1, std::move(b)});
    Resolve();
}

void Animator::Resolve() {
    for (Slot& s : behaviours_) {
        s.index = controller_ ? controller_->FindState(s.state) : -1;
        if (controller_ && s.index < 0)
            Log::Warning("Animator on '" + Owner().Name() + "': no state '" + s.state + "' for a behaviour");
    }
}

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0 || state >= controller_->StateCount()) return info;
    const AnimatorState& s = controller_->State(state);
    info.name = s.name;
    info.index = state;
    info.length = s.length;
    info.loop = s.loop;
    // Not wrapped for loops: a looping state of 2 s reports 2.5 after 5 s, two full rounds and a
    // half.
    info.normalizedTime = time / s.length;
    return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    return Info(current_, time_);
}

bool Animator::Notify(Call call, int state, float time) {
    const AnimatorControllerPtr keep = controller_;
    const AnimatorStateInfo info = Info(state, time);
    // Walks by index because a behaviour may call Attach, which can reallocate the list. The
    // reference below is to the behaviour object, not to its slot, so it stays valid.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (behaviours_[i].index != state) continue;
        StateBehaviour& b = *behaviours_[i].behaviour;
        switch (call) {
            case Call::Enter:
                b.OnStateEnter(*this, info);
                break;
            case Call::Update:
                b.OnStateUpdate(*this, info);
                break;
            case Call::Exit:
                b.OnStateExit(*this, info);
                break;
        }
        // State indexes mean nothing under another controller, so a swap stops the caller just as
        // a disabled or destroyed animator does.
        if (!IsActiveAndEnabled() || IsDestroyPending() || Owner().IsDestroyPending() || controller_ != keep)
            return false;
    }
    return true;
}

// ApplyTracks indexes this array by MotionTarget, so the order here has to match the enumerators'
// values. Missing components give neutral values, alpha 1 and position 0, and are not added.
void Animator::CaptureEntry(float (&out)[4]) {
    const UiGroup* g = Owner().Find<UiGroup>();
    const UiRect* r = Owner().Find<UiRect>();
    out[0] = g ? g->Alpha() : 1;
    out[1] = GetTransform().LocalScale().x;
    out[2] = r ? r->AnchoredPosition().x : 0;
    out[3] = r ? r->AnchoredPosition().y : 0;
}

void Animator::ApplyTracks() {
    auto apply = [this](const AnimatorState& s, float time, float weight, const float(&entry)[4]) {
        if (s.tracks.empty()) return;
        const float t = s.loop ? std::fmod(time, s.length) : time;
        for (const MotionTrack& track : s.tracks) {
            float target = track.curve.Evaluate(t);
            // Relative curves scale the value found on entry: 1.5 on an entry scale of 0.8 gives
            // 1.2, and an entry value of 0 stays 0.
            if (track.relativeToEntry) target *= entry[static_cast<int>(track.target)];
            switch (track.target) {
                case MotionTarget::GroupAlpha: {
                    UiGroup* g = Owner().Find<UiGroup>();
                    if (!g) g = &Owner().Add<UiGroup>();
                    g->SetAlpha(Lerp(g->Alpha(), target, weight));
                    break;
                }
                case MotionTarget::Scale: {
                    Transform& tr = GetTransform();
                    const float v = Lerp(tr.LocalScale().x, target, weight);
                    tr.SetLocalScale({v, v, v});
                    break;
                }
                case MotionTarget::AnchoredX: {
                    UiRect& r = UiRect::Of(Owner());
                    r.SetAnchoredX(Lerp(r.AnchoredPosition().x, target, weight));
                    break;
                }
                case MotionTarget::AnchoredY: {
                    UiRect& r = UiRect::Of(Owner());
                    r.SetAnchoredY(Lerp(r.AnchoredPosition().y, target, weight));
                    break;
                }
            }
        }
    };
    // The order matters: the current state writes at full weight, then the next state pulls that
    // result towards its own. With alpha 1 against 0 and 0.1 s of a 0.4 s blend done, the weight
    // is 0.25 and the alpha 0.75.
    if (current_ >= 0) apply(controller_->State(current_), time_, 1.0f, entry_);
    if (next_ >= 0)
        apply(controller_->State(next_), nextTime_,
              blendDuration_ > 0 ? Clamp01(blend_ / blendDuration_) : 1.0f, nextEntry_);
}

// An instant switch sends Exit, then Enter. A timed one sends Enter now, while the old state still
// plays; its Exit follows from Step when the blend is over.
bool Animator::StartTransition(const AnimatorTransition& t) {
    if (t.duration <= 0) {
        const int old = current_;
        if (!Notify(Call::Exit, old, time_)) return false;
        current_ = t.to;
        time_ = 0;
        CaptureEntry(entry_);
        // Applied before Enter is sent, so behaviours already find the new state's first values on
        // the object.
        ApplyTracks();
        return Notify(Call::Enter, current_, 0);
    }
    CaptureEntry(nextEntry_);
    next_ = t.to;
    nextTime_ = 0;
    blend_ = 0;
    blendDuration_ = t.duration;
    return Notify(Call::Enter, next_, 0);
}

void Animator::Step(float dt) {
    // A local copy, because a behaviour may replace controller_ while the transition loop still
    // refers to this controller's data.
    const AnimatorControllerPtr controller = controller_;
    if (!controller || controller->StateCount() == 0 || !IsActiveAndEnabled()) return;
    // The negated test also catches NaN. Such a step still applies tracks and notifies, only
    // without moving time.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (current_ < 0) {
        current_ = controller->DefaultState();
        time_ = 0;
        CaptureEntry(entry_);
        ApplyTracks();
        if (!Notify(Call::Enter, current_, 0)) return;
    } else {
        time_ += dt;
        if (next_ >= 0) {
            nextTime_ += dt;
            blend_ += dt;
        }
        // Tracks come before the update calls, so what a behaviour writes to the same properties
        // stands until the next step.
        ApplyTracks();
        if (!Notify(Call::Update, current_, time_)) return;
        if (next_ >= 0 && !Notify(Call::Update, next_, nextTime_)) return;
    }
    if (next_ >= 0) {
        // Triggers set during a blend are not lost; they wait in the list until transitions are
        // looked at again.
        if (blend_ < blendDuration_) return;  // no new transition while blending
        const int old = current_;
        const float oldTime = time_;
        // The new state keeps the time it played during the blend. Since current_ changes before
        // Exit is sent, CurrentStateInfo already names the new state there, while the info passed
        // along describes the old one.
        current_ = next_;
        time_ = nextTime_;
        std::copy(std::begin(nextEntry_), std::end(nextEntry_), std::begin(entry_));
        next_ = -1;
        if (!Notify(Call::Exit, old, oldTime)) return;
    }
    const float normalized = time_ / controller->State(current_).length;
    // List order is priority: the first transition that fits wins, and the loop must stop there
    // because current_ may have changed.
    for (const AnimatorTransition& t : controller->Transitions()) {
        if (t.from != AnimatorTransition::kAnyState && t.from != current_) continue;
        if (t.from == AnimatorTransition::kAnyState && t.to == current_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (!t.trigger.empty()) {
            // Checked last, so a trigger is used up only by the transition that is taken. It is
            // cleared before the behaviours run, so one that sets it again keeps it for a later
            // step.
            if (!IsTriggerSet(t.trigger)) continue;
            ResetTrigger(t.trigger);
        }
        StartTransition(t);
        break;
    }
}

// Enabling starts over: pending triggers are dropped and the next Step enters the default state.
void Animator::OnEnable() {
    current_ = -1;
    next_ = -1;
    time_ = 0;
    triggers_.clear();
    AnimatorSystem::Of(GetWorld()).Add(*this);
}

void Animator::OnDisable() {
    AnimatorSystem::Of(GetWorld()).Remove(*this);
}

AnimatorSystem::AnimatorSystem(World& world) {
    world.AddSystem(FramePhase::Late, [this](World&, float dt) { StepAll(dt); });
}

AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (auto* s = world.Service<AnimatorSystem>()) return *s;
    return world.InstallService(std::make_unique<AnimatorSystem>(world));
}

void AnimatorSystem::Add(Animator& a) {
    for (auto& r : animators_)
        if (r.Get() == &a) return;
    animators_.emplace_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    // Also sweeps out references whose animator is gone.
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r.Get() == &a; });
}

void AnimatorSystem::StepAll(float dt) {
    // Steps a copy, because behaviours may enable or disable animators and so change animators_.
    // One added now waits for the next pass; one disabled now is still visited, but its Step
    // returns at once.
    stepping_ = animators_;
    for (auto& r : stepping_)
        if (Animator* a = r.Get()) a->Step(dt);
    for (auto& r : stepping_)
        r.Reset();
}

}  // namespace sb
