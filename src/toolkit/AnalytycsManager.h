// The toolkit's analytics facade (TarnToolKit's analyticsManager): level start, completion and failure
// to the level-event implementation, design events to the design-event one (the same object here).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IDesignEvent.h"

namespace sb {

// Forwards each call unchanged and at once, keeping no level state of its own. Completion and
// failure carry no level data, so working out which level they refer to is left to the
// implementation that received the start. Both implementations are held by reference: they must
// outlive this object and cannot be exchanged after construction. One object may serve as both,
// since nothing here depends on their being distinct.
class AnalytycsManager {
public:
    AnalytycsManager(World&, IAnalytics& analyticsImplementation, IDesignEvent& designEventsImplementation)
        : _analyticsImplementation(analyticsImplementation),
          _designEventsImplementation(designEventsImplementation) {}

    void SendLevelStart(std::int32_t levelNumber, std::int32_t cycleNumber, std::int32_t levelIndex,
                        std::string_view levelType) {
        _analyticsImplementation.SendLevelStartEvent(levelNumber, cycleNumber, levelIndex, levelType);
    }
    void SendLevelCompleted() { _analyticsImplementation.SendLevelCompletedEvent(); }
    void SendLevelFailed() { _analyticsImplementation.SendLevelFailedEvent(); }
    void SendDesignEvent(std::string_view eventName, const std::map<std::string, std::string>& values) {
        _designEventsImplementation.SendDesignEvent(eventName, values);
    }

    IAnalytics& analytics() const { return _analyticsImplementation; }
    IDesignEvent& designEvents() const { return _designEventsImplementation; }

private:
    IAnalytics& _analyticsImplementation;
    IDesignEvent& _designEventsImplementation;
};

}  // namespace sb
