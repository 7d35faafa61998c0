/*
 * Routes named events from raisers to listeners, with separate tables for two-argument and
 * three-argument events. An event must be added before listeners can register; adding it returns a
 * connection, and calling that connection, or InvokeEvent with the name, ends in Invoke, which
 * runs the listeners in registration order. The name selects the event, while the label is merely
 * passed on to listeners and may differ. Misuse, such as an unknown name, is logged and otherwise
 * ignored.
 */
#include "toolkit/EventsObserver.h"

#include <algorithm>
#include <vector>

#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

void Report(std::string_view before, std::string_view name, std::string_view after) {
    std::string message(before);
    message += name;
    message += after;
    TarnGamesLoger::DebugError(message);
}

// Removes the most recently registered action equal to `action`, if any.
template <class Action>
void RemoveLastEqual(std::vector<Action>& actions, const Action& action) {
    // The search runs backwards, and `std::next(it).base()` is the forward iterator to the element
    // found. In a list x, y, x, removing x erases index 2 and leaves x, y, so a listener
    // registered twice needs two removals.
    auto it = std::find(actions.rbegin(), actions.rend(), action);
    if (it != actions.rend()) actions.erase(std::next(it).base());
}

// Dead listeners are skipped but not erased; they stay in the list until the next Invoke for that
// event.
template <class Action>
size_t LiveCount(const std::vector<Action>& actions) {
    return static_cast<size_t>(
        std::count_if(actions.begin(), actions.end(), [](const Action& a) { return a.IsAlive(); }));
}

}  // namespace

// Connections keep a weak reference to this shared pointer. It expires with the observer, so a
// connection that outlives the observer does nothing when called.
EventsObserver::EventsObserver() : self_(std::make_shared<EventsObserver*>(this)) {}

EventsObserver::~EventsObserver() = default;

EventsObserver& EventsObserver::Instance(World& world) {
    if (auto* observer = world.Service<EventsObserver>()) return *observer;
    return world.InstallService(std::make_unique<EventsObserver>());
}

// Works only before the first call to Instance, which installs a default observer. On refusal the
// observer passed in is destroyed.
bool EventsObserver::SetInstance(World& world, std::unique_ptr<EventsObserver> observer) {
    if (!observer || world.Service<EventsObserver>()) return false;
    world.InstallService(std::move(observer));
    return true;
}

// ---- two-argument family ------------------------------------------------------------------------

TwoArgAction EventsObserver::AddEvent(std::string_view eventName) {
    if (_eventsList.contains(eventName)) {
        Report("Event with name= ", eventName, "  is already presented in observer");
        // The existing event and its listeners are untouched; the empty result tells the caller
        // that it does not own the event.
        return {};
    }
    std::weak_ptr<EventsObserver*> self = self_;
    // The connection captures the name, not the table entry. After RemoveEvent, calling it just
    // logs an error, and if the name is added again, the old connection raises the new event.
    TwoArgAction connection(
        [self, name = std::string(eventName)](const std::string& label, const std::any& payload) {
            if (auto observer = self.lock()) (*observer)->Invoke(name, label, payload);
        });
    _eventsList.emplace(std::string(eventName), EventData<TwoArgAction>{{}, connection});
    return connection;
}

void EventsObserver::RegisterAction(std::string_view eventName, TwoArgAction eventAction) {
    auto it = _eventsList.find(eventName);
    if (it == _eventsList.end()) return Report("Event with name= ", eventName, " wasnt Added");
    // Empty actions are dropped silently, while duplicates are kept and called once per
    // registration.
    if (eventAction) it->second.registredActions.push_back(std::move(eventAction));
}

// A free callback can be removed only with a copy of the action that was registered, since
// wrapping the same lambda again gives a new identity.
void EventsObserver::RemoveAction(std::string_view eventName, const TwoArgAction& eventAction) {
    auto it = _eventsList.find(eventName);
    if (it == _eventsList.end()) return Report("Event with name= ", eventName, " wasnt Added");
    RemoveLastEqual(it->second.registredActions, eventAction);
}

TwoArgAction EventsObserver::RemoveEvent(std::string_view eventName) {
    auto it = _eventsList.find(eventName);
    if (it == _eventsList.end()) {
        Report("Event with name= ", eventName, "  wasnt presented for removal");
        return {};
    }
    // Moved out before the erase destroys the entry. The event's listeners are dropped with it.
    TwoArgAction connection = std::move(it->second.connectionCallBack);
    _eventsList.erase(it);
    return connection;
}

void EventsObserver::Invoke(std::string_view InvokedName, const std::string& eventName,
                            const std::any& parametrs) {
    auto it = _eventsList.find(InvokedName);
    if (it == _eventsList.end()) return Report("Event with name=", InvokedName, " wasnt Added");
    std::vector<TwoArgAction>& actions = it->second.registredActions;
    // Dead listeners are cleared before the copy is taken. One that dies during the raise is still
    // in the copy, but its own call operator skips it.
    std::erase_if(actions, [](const TwoArgAction& a) { return !a.IsAlive(); });
    if (actions.empty()) return;
    // A copy: listeners may change this event's list, or remove the event, while they run.
    const std::vector<TwoArgAction> snapshot = actions;
    for (const TwoArgAction& action : snapshot)
        action(eventName, parametrs);
}

void EventsObserver::InvokeEvent(std::string_view eventName, const std::string& param1,
                                 const std::any& param2) {
    auto it = _eventsList.find(eventName);
    if (it == _eventsList.end())
        return Report("Event with name= ", eventName, "  is not present in observer");
    // Copied because a listener may remove the event, which would destroy the stored callback
    // while it is running.
    const TwoArgAction connection = it->second.connectionCallBack;
    connection(param1, param2);
}

// ---- three-argument family ----------------------------------------------------------------------

ThreeArgAction EventsObserver::AddEvent2(std::string_view eventName) {
    // Only the three-argument table is checked, so one name can exist in both families as two
    // unrelated events.
    if (_eventsList2.contains(eventName)) {
        Report("Event with name=", eventName, " is already presented in observer");
        return {};
    }
    std::weak_ptr<EventsObserver*> self = self_;
    ThreeArgAction connection([self, name = std::string(eventName)](const std::string& label,
                                                                    const std::any& p1, const std::any& p2) {
        if (auto observer = self.lock()) (*observer)->Invoke(name, label, p1, p2);
    });
    _eventsList2.emplace(std::string(eventName), EventData<ThreeArgAction>{{}, connection});
    return connection;
}

// The action's type alone picks the family: a ThreeArgAction for a name added only through
// AddEvent is reported as missing.
void EventsObserver::RegisterAction(std::string_view eventName, ThreeArgAction eventAction) {
    auto it = _eventsList2.find(eventName);
    if (it == _eventsList2.end()) return Report("Event with name=", eventName, " wasnt Added");
    if (eventAction) it->second.registredActions.push_back(std::move(eventAction));
}

void EventsObserver::RemoveAction(std::string_view eventName, const ThreeArgAction& eventAction) {
    auto it = _eventsList2.find(eventName);
    if (it == _eventsList2.end()) return Report("Event with name=", eventName, " wasnt Added");
    RemoveLastEqual(it->second.registredActions, eventAction);
}

ThreeArgAction EventsObserver::RemoveEvent2(std::string_view eventName) {
    auto it = _eventsList2.find(eventName);
    if (it == _eventsList2.end()) {
        Report("Event with name=", eventName, " wasnt presented for removal");
        return {};
    }
    ThreeArgAction connection = std::move(it->second.connectionCallBack);
    _eventsList2.erase(it);
    return connection;
}

void EventsObserver::Invoke(std::string_view InvokedName, const std::string& eventName,
                            const std::any& parametr1, const std::any& parametr2) {
    auto it = _eventsList2.find(InvokedName);
    if (it == _eventsList2.end()) return Report("Event with name=", InvokedName, " wasnt Added");
    std::vector<ThreeArgAction>& actions = it->second.registredActions;
    std::erase_if(actions, [](const ThreeArgAction& a) { return !a.IsAlive(); });
    if (actions.empty()) return;
    // Copied for the same reason as in the two-argument Invoke: listeners may alter the list while
    // it is being walked.
    const std::vector<ThreeArgAction> snapshot = actions;
    for (const ThreeArgAction& action : snapshot)
        action(eventName, parametr1, parametr2);
}

// ---- inspection ---------------------------------------------------------------------------------

size_t EventsObserver::ListenerCount(std::string_view eventName) const {
    // An unknown name gives 0 without a log entry, so 0 does not show whether the event exists. A
    // listener registered twice counts as two.
    auto it = _eventsList.find(eventName);
    return it == _eventsList.end() ? 0 : LiveCount(it->second.registredActions);
}

size_t EventsObserver::ListenerCount2(std::string_view eventName) const {
    auto it = _eventsList2.find(eventName);
    return it == _eventsList2.end() ? 0 : LiveCount(it->second.registredActions);
}

}  // namespace sb
