// The watcher on a screen animator's show state: OnStateEntered when the show begins, OnStateExited
// once per entry when it has played through or was left (see AnimatorStateWatcher).
#pragma once
#include "platform/core/Event.h"
#include "ui/framework/AnimatorStateWatcher.h"

namespace sb {

class ShowState final : public AnimatorStateWatcher {
public:
    Event<> OnStateEntered;
    Event<> OnStateExited;

protected:
    void RaiseEntered() override { OnStateEntered.Raise(); }
    void RaiseExited() override { OnStateExited.Raise(); }
};

}  // namespace sb
