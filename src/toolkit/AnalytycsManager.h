// PLACEHOLDER until the adapters land: the game's analytics entry point, forwarding to the analytics
// implementation.
#pragma once
#include "platform/core/World.h"
#include "toolkit/IAnalytics.h"
#include "toolkit/IDesignEvent.h"

namespace sb {

class AnalytycsManager {
public:
    AnalytycsManager(World&, IAnalytics& analytics, IDesignEvent& designEvents)
        : analytics_(analytics), designEvents_(designEvents) {}
    IAnalytics& analytics() const { return analytics_; }
    IDesignEvent& designEvents() const { return designEvents_; }

private:
    IAnalytics& analytics_;
    IDesignEvent& designEvents_;
};

}  // namespace sb
