// The toolkit's string-keyed event bus, one per world (the process's one world). A raiser *adds* an
// event by name and gets a connection callback; calling it raises the event. Listeners *register*
// actions under the same name. Two families with separate name spaces: two-argument events (a label
// and one payload) and three-argument events (a label and two payloads). Names are built by
// AdEventsNameCreator and compared exactly.
//
// Rules:
//   - registering for a name that has not been added is reported and the listener is dropped (it is
//     not kept for a later add): raisers add their events before anyone listens;
//   - adding a name twice is reported, returns none and leaves the first event working;
//   - removal takes a callback equal to a registered one and removes the most recent equal entry;
//   - raising calls every listener, in registration order, synchronously; raising with no listener does
//     nothing. A listener may register, remove or raise while it runs: a raise calls the listeners
//     that were registered when it began. Listeners whose owning object is gone are dropped.
//   - a connection callback looks its name up each time it is called: after RemoveEvent it reports
//     "wasnt Added", and it raises the new event if the name is added again.
// Misuse is reported through TarnGamesLoger.DebugError; nothing throws. Main thread only.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "toolkit/EventAction.h"
#include "toolkit/EventData.h"

namespace sb {

class EventsObserver final : public EngineService {
public:
    EventsObserver();
    ~EventsObserver() override;

    // The world's observer, installed (with two empty families) on first use.
    static EventsObserver& Instance(World& world);
    // Stores `observer` as the world's observer only when none exists yet; true when it was stored.
    static bool SetInstance(World& world, std::unique_ptr<EventsObserver> observer);

    // ---- two-argument family ----
    // Adds the event; returns its connection callback, or none when the name is already present.
    TwoArgAction AddEvent(std::string_view eventName);
    void RegisterAction(std::string_view eventName, TwoArgAction eventAction);
    void RemoveAction(std::string_view eventName, const TwoArgAction& eventAction);
    // Removes the event (and its listeners); returns its connection callback, or none when absent.
    TwoArgAction RemoveEvent(std::string_view eventName);
    // Calls the listeners of `InvokedName` with (`eventName` as the label, `parametrs`).
    void Invoke(std::string_view InvokedName, const std::string& eventName, const std::any& parametrs);
    // Raises an event by name through its connection callback.
    void InvokeEvent(std::string_view eventName, const std::string& param1, const std::any& param2);

    // ---- three-argument family ----
    ThreeArgAction AddEvent2(std::string_view eventName);
    void RegisterAction(std::string_view eventName, ThreeArgAction eventAction);
    void RemoveAction(std::string_view eventName, const ThreeArgAction& eventAction);
    ThreeArgAction RemoveEvent2(std::string_view eventName);
    void Invoke(std::string_view InvokedName, const std::string& eventName, const std::any& parametr1,
                const std::any& parametr2);

    // ---- inspection ----
    bool HasEvent(std::string_view eventName) const { return _eventsList.contains(eventName); }
    bool HasEvent2(std::string_view eventName) const { return _eventsList2.contains(eventName); }
    // Live listeners of an event of either family (0 when the name is absent).
    size_t ListenerCount(std::string_view eventName) const;
    size_t ListenerCount2(std::string_view eventName) const;

private:
    std::map<std::string, EventData<TwoArgAction>, std::less<>> _eventsList;
    std::map<std::string, EventData<ThreeArgAction>, std::less<>> _eventsList2;
    // Connection callbacks hold this weakly, so one kept past the observer does nothing.
    std::shared_ptr<EventsObserver*> self_;
};

}  // namespace sb
