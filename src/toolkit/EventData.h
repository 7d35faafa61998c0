// One event of the toolkit's event bus: its listeners in registration order (the same listener may be
// there twice) and the connection callback handed to the raiser when the event was added.
#pragma once
#include <vector>

namespace sb {

template <class Action>
struct EventData {
    std::vector<Action> registredActions;
    Action connectionCallBack;
};

}  // namespace sb
