// The watcher on a screen animator's hide state: OnHideBegin when the hide begins, OnHideEnd once per
// entry when it has played through or was left (see AnimatorStateWatcher).
#pragma once
#include "platform/core/Event.h"
#include "ui/framework/AnimatorStateWatcher.h"

namespace sb {

class HideState final : public AnimatorStateWatcher {
public:
    Event<> OnHideBegin;
    Event<> OnHideEnd;

protected:
    void RaiseEntered() override { OnHideBegin.Raise(); }
    void RaiseExited() override { OnHideEnd.Raise(); }
};

}  // namespace sb
