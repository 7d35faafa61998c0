/*
 * Passes a component's calls on to its owning object and, through it, to the world, which is
 * handed this component along with each new sequence or timer.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/World.h"

namespace sb {

Component::~Component() = default;

// owner_ starts as null and is not checked here or in the calls below, so a component's
// constructor is too early for them.
Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}
const FrameTime& Component::Time() const {
    return owner_->GetWorld().Time();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or once destroyed, only the flag changes and the world is not told.
    if (!owner_ || !awoken_ || destroyed_) return;
    if (enabled && owner_->ActiveInHierarchy() && !destroyPending_) {
        GetWorld().Enable(*this);
    } else if (!enabled && live_) {
        // Checking live_ keeps the pairing: a component whose OnEnable never ran is not disabled.
        GetWorld().Disable(*this);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetWorld().Sequences().Start(this, std::move(sequence));
}

void Component::StopAllSequences() {
    GetWorld().Sequences().StopAll(*this);
}

TimerToken Component::Invoke(std::function<void()> fn, float delay) {
    return GetWorld().Delay(this, delay, std::move(fn), true);
}

TimerToken Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    return GetWorld().Repeat(this, delay, interval, std::move(fn), true);
}

void Component::CancelInvoke(TimerToken token) {
    GetWorld().CancelTimer(token);
}
void Component::CancelAllInvokes() {
    GetWorld().CancelTimers(*this);
}

}  // namespace sb
